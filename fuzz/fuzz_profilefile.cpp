// pm.ini and site.ini as someone else may have left them: the reader takes any bytes, a save
// without changes gives the file back byte for byte, and a value written reads back while the
// other values stay as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>

#include "FuzzFiles.h"
#include "platform/ProfileFile.h"

namespace {

// A name or value the program itself would write: printable, no brackets or equals signs in
// names, no blanks at its ends, no quotes (the reader takes a quoted value's quotes off).
QString plainText(FuzzedDataProvider& input, bool isName) {
    QString text;
    const std::string bytes = input.ConsumeRandomLengthString(24);
    for (const char c : bytes) {
        if (c > ' ' && c < 0x7f && c != '"' && c != '\'' &&
            (!isName || (c != '[' && c != ']' && c != '=' && c != ';')))
            text += QLatin1Char(c);
    }
    return text.isEmpty() ? QStringLiteral("k") : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const QString section = plainText(input, true);
    const QString key = plainText(input, true);
    const QString value = plainText(input, false).left(ProfileFile::kValueRoom);
    const QString otherSection = plainText(input, true);
    const QString otherKey = plainText(input, true);
    const QByteArray original = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    const QString path = writeFuzzFile(QStringLiteral("pm.ini"), original);
    ProfileFile unchanged(path);
    unchanged.load();
    check(unchanged.save(), "save");
    check(fileBytes(path) == original, "unchanged save keeps every byte");

    ProfileFile changed(path);
    changed.load();
    const QString otherBefore = changed.value(otherSection, otherKey);
    changed.setValue(section, key, value);
    check(changed.value(section, key) == value, "value in memory");
    check(changed.save(), "save after a change");

    ProfileFile reread(path);
    reread.load();
    check(reread.value(section, key) == value, "value read back");
    const bool sameKey = otherSection.compare(section, Qt::CaseInsensitive) == 0 &&
                         otherKey.compare(key, Qt::CaseInsensitive) == 0;
    if (!sameKey)
        check(reread.value(otherSection, otherKey) == otherBefore, "other value kept");
    return 0;
}
