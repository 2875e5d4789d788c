#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How the file search writes its figures for the user.
namespace SearchFigures {

// A byte count in megabytes (divided by 1024 twice) with two decimals in the locale's number
// format, followed by " MB": 1572864 bytes are "1.50 MB" where the decimal separator is a point.
QString megabytes(qint64 bytes, const QLocale& locale = QLocale());

// Moments in the locale's general form: the short date, then the long time without the time
// zone. The formats are worked out once, and the date's text is kept for the next moment, which
// often falls on the same day: a list of found files writes many.
class GeneralDate {
  public:
    explicit GeneralDate(const QLocale& locale = QLocale());
    QString operator()(const QDateTime& time);

  private:
    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    QDate m_lastDate;
    QString m_lastDateText;
};

}  // namespace SearchFigures
