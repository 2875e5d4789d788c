#include "fs/NativePath.h"

#include "fs/Utf8Sequence.h"

namespace NativePath {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

void appendUtf8(QByteArray& bytes, char32_t value) {
    if (value < 0x80) {
        bytes += char(value);
    } else if (value < 0x800) {
        bytes += char(0xC0 | (value >> 6));
        bytes += char(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        bytes += char(0xE0 | (value >> 12));
        bytes += char(0x80 | ((value >> 6) & 0x3F));
        bytes += char(0x80 | (value & 0x3F));
    } else {
        bytes += char(0xF0 | (value >> 18));
        bytes += char(0x80 | ((value >> 12) & 0x3F));
        bytes += char(0x80 | ((value >> 6) & 0x3F));
        bytes += char(0x80 | (value & 0x3F));
    }
}

}  // namespace

QString toText(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += QChar(char16_t(lead));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int length =
            decodeUtf8Sequence(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                               std::size_t(i), codePoint);
        if (length == 0) {
            text += QChar(char16_t(kEscapeBase + lead));
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            text += QChar(QChar::highSurrogate(codePoint));
            text += QChar(QChar::lowSurrogate(codePoint));
        } else {
            text += QChar(char16_t(codePoint));
        }
        i += length;
    }
    return text;
}

QByteArray toBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += char(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, 0xFFFD);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

std::string join(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

}  // namespace NativePath
