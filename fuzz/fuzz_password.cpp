// The password file as someone else may have left it: whatever it holds, the program stays
// locked unless the password verifies, and nothing crashes.
#include "FuzzFiles.h"
#include "settings/PasswordStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = writeFuzzFile(QStringLiteral("log.txt"), bytes);
    const PasswordStore store(path);
    if (!store.isPasswordStored())
        abort();  // a file is there, so a password counts as stored
    const PasswordStore::Form form = store.storedForm();
    const bool emptyOpens = store.verify(QString());
    // An empty text never opens a file in a form that was not read as a password.
    if (form == PasswordStore::Form::Damaged && emptyOpens)
        abort();
    store.verify(QString::fromUtf8(bytes.left(64)));
    return 0;
}
