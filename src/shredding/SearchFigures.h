#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How the file search writes its figures for the user.
namespace SearchFigures {

// A byte count in megabytes (divided by 1024 twice) with two decimals in the locale's number
// format, followed by " MB": 1572864 bytes are "1.50 MB" where the decimal separator is a point.
QString megabytes(qint64 bytes, const QLocale& locale = QLocale());

// A moment in the locale's general form: the short date, then the long time without the time
// zone.
QString generalDate(const QDateTime& time, const QLocale& locale = QLocale());

}  // namespace SearchFigures
