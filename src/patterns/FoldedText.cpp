#include "patterns/FoldedText.h"

#include <QChar>

#include "fs/Utf8Sequence.h"

namespace {

char32_t upper(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    return QChar::toUpper(c);
}

char32_t escapedByte(unsigned char byte) {
    return 0xDC00 + byte;
}

}  // namespace

void foldText(QStringView text, FoldedText& out) {
    out.clear();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.push_back(upper(c));
    }
}

void foldNativeName(std::string_view name, FoldedText& out) {
    out.clear();
    for (size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            out.push_back(upper(byte));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int length = decodeUtf8Sequence(name, i, codePoint);
        if (length == 0) {
            out.push_back(escapedByte(byte));
            ++i;
        } else {
            out.push_back(upper(codePoint));
            i += length;
        }
    }
}
