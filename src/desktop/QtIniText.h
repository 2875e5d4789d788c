#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The INI files Qt's QSettings writes (VLC's and SMPlayer's settings), read and changed as text:
// one key's line is found, its string list taken apart or the line replaced, and every other
// byte of the file stays as the program wrote it.
namespace QtIniText {

// A key's line: [start, end) covers the line with its line end.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArray value;  // the text after '=', without the line end
};

// The line of key in [group]; nothing when the group or the key is missing. Keys are compared
// as QSettings compares them on Linux, with regard to case.
std::optional<Line> find(const QByteArray& file, const QByteArray& group, const QByteArray& key);

// The items of a string-list value as written (quotes and escapes kept), split at the commas
// outside quotes and without the blanks around them; nothing when the value cannot be read
// (a quote left open, a line continued on the next). "@Invalid()" and the empty value have none.
std::optional<QList<QByteArray>> items(const QByteArray& value);

// The text of one item as QSettings reads it back.
QString decoded(const QByteArray& item);

// The file with the key's line replaced by key=value, or removed when value is nothing.
QByteArray withLine(const QByteArray& file, const Line& line, const QByteArray& key,
                    const std::optional<QByteArray>& value);

}  // namespace QtIniText
