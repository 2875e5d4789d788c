#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence that starts at text[i], with its code point; 0 when
// the bytes there do not form one (overlong forms, surrogates and values above U+10FFFF are not
// valid). File names are bytes: the callers keep what is not valid as it is.
int decodeUtf8Sequence(std::string_view text, std::size_t i, char32_t& codePoint);

// The text of one line of a UTF-8 file. Qt's decoder drops a byte-order mark at the start of
// what it is given, which for a line inside a file (two files joined into one) would make a
// line of a mark alone read as an empty one: here every mark stays a character of the line.
QString utf8LineText(const char* bytes, qsizetype size);
