#include "shredding/SearchFigures.h"

#include <QRegularExpression>

namespace SearchFigures {

QString megabytes(qint64 bytes, const QLocale& locale) {
    return locale.toString(double(bytes) / 1024.0 / 1024.0, 'f', 2) + QStringLiteral(" MB");
}

GeneralDate::GeneralDate(const QLocale& locale)
    : m_locale(locale), m_dateFormat(locale.dateFormat(QLocale::ShortFormat)) {
    // The long time format may name the time zone; file times are shown in local time without it.
    m_timeFormat = locale.timeFormat(QLocale::LongFormat);
    m_timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    m_timeFormat = m_timeFormat.trimmed();
}

QString GeneralDate::operator()(const QDateTime& time) {
    const QDate date = time.date();
    if (date != m_lastDate || m_lastDateText.isEmpty()) {
        m_lastDate = date;
        m_lastDateText = m_locale.toString(date, m_dateFormat);
    }
    return m_lastDateText + ' ' + m_locale.toString(time.time(), m_timeFormat);
}

}  // namespace SearchFigures
