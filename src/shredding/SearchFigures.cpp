#include "shredding/SearchFigures.h"

#include <QRegularExpression>

namespace SearchFigures {

QString megabytes(qint64 bytes, const QLocale& locale) {
    return locale.toString(double(bytes) / 1024.0 / 1024.0, 'f', 2) + QStringLiteral(" MB");
}

QString generalDate(const QDateTime& time, const QLocale& locale) {
    // The long time format may name the time zone; file times are shown in local time without it.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(zone);
    return locale.toString(time.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(time.time(), timeFormat.trimmed());
}

}  // namespace SearchFigures
