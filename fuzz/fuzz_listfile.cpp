// The white and black lists and SearchPattern.txt as someone else may have left them: any bytes
// read, and what is saved reads back as the same items.
#include <QFile>

#include "FuzzFiles.h"
#include "settings/ListFile.h"
#include "shredding/PatternFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = writeFuzzFile(QStringLiteral("whitelist.ini"), bytes);
    QString error;
    const QStringList items = ListFile::load(path, &error);
    check(error.isEmpty(), "a regular file reads");
    for (const QString& item : items)
        check(!item.contains(QLatin1Char('\n')) && !item.contains(QLatin1Char('\r')), "one line");
    check(ListFile::save(path, items, &error), "save");
    check(ListFile::load(path, &error) == items, "items read back");

    // The search patterns: the lines up to the first empty one, and the rest kept whole.
    QByteArray rest;
    const QStringList lines = PatternFile::linesOf(bytes, &rest);
    check(bytes.endsWith(rest), "the rest is the file's end");
    const PatternFile patterns(writeFuzzFile(QStringLiteral("SearchPattern.txt"), bytes));
    const std::optional<QStringList> read = patterns.readLines();
    check(read.has_value() && *read == lines, "readLines");
    if (patterns.add(QStringLiteral("*.fuzz")) == PatternFile::Outcome::Written) {
        QFile file(patterns.path());
        check(file.open(QIODevice::ReadOnly), "reopen");
        QByteArray afterRest;
        const QStringList after = PatternFile::linesOf(file.readAll(), &afterRest);
        check(after == lines + QStringList{QStringLiteral("*.fuzz")}, "pattern added at the end");
        check(afterRest == rest, "the rest kept byte for byte");
    }
    return 0;
}
