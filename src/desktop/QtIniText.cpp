#include "desktop/QtIniText.h"

namespace QtIniText {
namespace {

// The line at from without its line end, and where the next one starts.
QByteArray lineAt(const QByteArray& file, qsizetype from, qsizetype* next) {
    qsizetype end = file.indexOf('\n', from);
    *next = end < 0 ? file.size() : end + 1;
    if (end < 0)
        end = file.size();
    if (end > from && file[end - 1] == '\r')
        --end;
    return file.mid(from, end - from);
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<Line> find(const QByteArray& file, const QByteArray& group, const QByteArray& key) {
    bool inGroup = false;
    qsizetype next = 0;
    for (qsizetype from = 0; from < file.size(); from = next) {
        const QByteArray text = lineAt(file, from, &next);
        const QByteArray trimmed = text.trimmed();
        if (trimmed.startsWith('[')) {
            inGroup = trimmed == '[' + group + ']';
            continue;
        }
        const qsizetype equals = text.indexOf('=');
        if (!inGroup || equals < 0 || text.left(equals).trimmed() != key)
            continue;
        return Line{from, next, text.mid(equals + 1).trimmed()};
    }
    return std::nullopt;
}

std::optional<QList<QByteArray>> items(const QByteArray& value) {
    QList<QByteArray> found;
    if (value.isEmpty() || value == "@Invalid()")
        return found;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            if (i + 1 == value.size())
                return std::nullopt;  // continued on the next line
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            found << value.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    if (quoted)
        return std::nullopt;
    found << value.mid(start).trimmed();
    return found;
}

QString decoded(const QByteArray& item) {
    QString text;
    QByteArray plain;  // bytes not yet decoded, as UTF-8
    const auto flush = [&] {
        text += QString::fromUtf8(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (c == '"')
            continue;
        if (c != '\\' || i + 1 == item.size()) {
            plain += c;
            continue;
        }
        const char e = item[++i];
        if (e == 'x') {
            qsizetype end = i + 1;
            while (end < item.size() && isHexDigit(item[end]))
                ++end;
            flush();
            text += QChar(char16_t(item.mid(i + 1, end - i - 1).toUInt(nullptr, 16)));
            i = end - 1;
            continue;
        }
        static const char kFrom[] = "abfnrtv";
        static const char kTo[] = "\a\b\f\n\r\t\v";
        const char* at = std::char_traits<char>::find(kFrom, 7, e);
        plain += at != nullptr ? kTo[at - kFrom] : e;
    }
    flush();
    if (text.startsWith(QLatin1String("@@")))
        text.remove(0, 1);
    return text;
}

QByteArray withLine(const QByteArray& file, const Line& line, const QByteArray& key,
                    const std::optional<QByteArray>& value) {
    QByteArray changed = file.left(line.start);
    if (value) {
        const QByteArray old = file.mid(line.start, line.end - line.start);
        const QByteArray ending = old.endsWith("\r\n") ? "\r\n" : old.endsWith('\n') ? "\n" : "";
        changed += key + '=' + *value + ending;
    }
    return changed + file.mid(line.end);
}

}  // namespace QtIniText
