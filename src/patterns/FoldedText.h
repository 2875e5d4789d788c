#pragma once

#include <QStringView>
#include <string>
#include <string_view>

// Names and patterns are compared upper-cased, code point by code point. A folded text holds
// the upper-cased code points; building one into a reused buffer costs no allocation once the
// buffer has grown, which matters when a search folds every file name on a drive.
using FoldedText = std::u32string;

// Upper-cases text into out (replacing its contents).
void foldText(QStringView text, FoldedText& out);

// The same for a file name as the file system stores it (UTF-8). A byte that is not part of a
// valid UTF-8 sequence becomes a code point of its own (U+DC80 + byte) that no pattern
// character equals, so such a name still matches "*" and "?" but never a letter.
void foldNativeName(std::string_view name, FoldedText& out);
