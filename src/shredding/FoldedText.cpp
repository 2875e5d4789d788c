#include "shredding/FoldedText.h"

#include <QChar>

namespace {

char32_t upper(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    return QChar::toUpper(c);
}

char32_t escapedByte(unsigned char byte) {
    return 0xDC00 + byte;
}

// Length of the valid UTF-8 sequence that starts at text[i] and its code point; 0 when the
// bytes there do not form one (overlong forms, surrogates and values above U+10FFFF included).
int decodeUtf8(std::string_view text, size_t i, char32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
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
        const int length = decodeUtf8(name, i, codePoint);
        if (length == 0) {
            out.push_back(escapedByte(byte));
            ++i;
        } else {
            out.push_back(upper(codePoint));
            i += length;
        }
    }
}
