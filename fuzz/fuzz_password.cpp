// The password file as someone else may have left it: whatever it holds, the program stays
// locked unless the password verifies, and nothing crashes. The program's own limits are
// applied to every input, but a hash is computed only under far narrower ones: each input runs
// in microseconds, and the limits still decide what is computed at all.
#include "FuzzFiles.h"
#include "settings/PasswordStore.h"

namespace {

// A few KiB and one pass: Argon2's least is 8 KiB.
constexpr HashLimits kCheap{64, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = writeFuzzFile(QStringLiteral("log.txt"), bytes);
    const PasswordStore store(path);
    const PasswordStore cheap(path, kCheap);
    if (!store.isPasswordStored())
        abort();  // a file is there, so a password counts as stored
    // Reading the form parses and bounds the hash without computing it.
    const PasswordStore::Form form = store.storedForm();
    const PasswordStore::Form cheapForm = cheap.storedForm();
    // Narrower limits admit no more than the program's own.
    if (cheapForm != form &&
        !(form == PasswordStore::Form::Hashed && cheapForm == PasswordStore::Form::Damaged))
        abort();
    const PasswordStore::Check empty = cheap.check(QString());
    // A file that is not read as a password never opens, and hashes nothing.
    if (cheapForm == PasswordStore::Form::Damaged && empty != PasswordStore::Check::Damaged)
        abort();
    if (cheapForm != PasswordStore::Form::Damaged && empty == PasswordStore::Check::Damaged)
        abort();
    cheap.check(QString::fromUtf8(bytes.left(64)));
    return 0;
}
