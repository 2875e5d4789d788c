#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

// File names on Linux are bytes, not text: a name need not be valid UTF-8. Qt's own conversion
// (QFile::decodeName) turns every invalid byte into U+FFFD, so such a name can neither be opened
// again nor told apart from a real U+FFFD in a name. These two keep every name whole: valid UTF-8
// becomes its characters, and each byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC80 + (byte - 0x80), which no valid UTF-8 ever gives. Paths that travel as text
// inside the program (command lines, the delete list) go through these, never through Qt's file
// APIs.
namespace NativePath {

// The text of a name or path as the system gives it.
QString toText(const QByteArray& bytes);
// The bytes again: toBytes(toText(b)) == b for every b. A lone surrogate that toText cannot give
// is written as U+FFFD.
QByteArray toBytes(const QString& text);

// The path of name inside folder, both as the file system's bytes, with one slash between them.
std::string join(std::string_view folder, std::string_view name);

}  // namespace NativePath
