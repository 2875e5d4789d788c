#pragma once

#include <QString>

// A status or closing text cut where the shred report begins: what the program said before
// the report was added after it. The report itself is tested on its own (tst_shredreport);
// its counts depend on the storage the test world lies on.
inline QString beforeShredReport(const QString& text) {
    const qsizetype at = text.indexOf(QStringLiteral("Overwritten in place: "));
    if (at < 0)
        return text;
    QString before = text.left(at);
    while (before.endsWith(QStringLiteral("\r\n")))
        before.chop(2);
    return before;
}
