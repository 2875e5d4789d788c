#include "desktop/KConfigHistory.h"

#include <QByteArrayList>

#include "desktop/UserStateFile.h"

namespace {

// One line of the file as KConfig reads it.
struct Line {
    QByteArray bytes;  // without its line end
    bool isGroup = false;
    bool isEntry = false;
    QByteArray key;
    QByteArray value;  // trimmed, still escaped
};

Line parse(const QByteArray& bytes) {
    Line line;
    line.bytes = bytes;
    const QByteArray text = bytes.trimmed();
    if (text.startsWith('[')) {
        line.isGroup = true;
        return line;
    }
    const qsizetype equals = text.indexOf('=');
    if (text.isEmpty() || text.startsWith('#') || equals <= 0)
        return line;
    line.isEntry = true;
    line.key = text.left(equals).trimmed();
    line.value = text.mid(equals + 1).trimmed();
    return line;
}

QList<Line> lines(const QByteArray& bytes) {
    QList<Line> parsed;
    for (const QByteArray& raw : bytes.split('\n'))
        parsed << parse(raw);
    return parsed;
}

// The key without the locale or flags KConfig may add ("Directories[$e]").
QByteArray plainKey(const QByteArray& key) {
    const qsizetype bracket = key.indexOf('[');
    return bracket < 0 ? key : key.left(bracket).trimmed();
}

// Calls visit on every line of the lists in group named by keys (none: every key).
template <typename Visit>
void forEachHistoryLine(QList<Line>& parsed, const QByteArray& group, const QByteArrayList& keys,
                        Visit visit) {
    bool inHistory = false;
    for (Line& line : parsed) {
        if (line.isGroup)
            inHistory = line.bytes.trimmed() == group;
        else if (inHistory && line.isEntry && (keys.isEmpty() || keys.contains(plainKey(line.key))))
            visit(line);
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// KConfig's escapes of a value in the file; "\," and "\;" stay for the list reader.
QByteArray unescape(const QByteArray& value) {
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const char next = value[++i];
        switch (next) {
            case 's':
                out += ' ';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            case ',':
            case ';':
                out += '\\';
                out += next;
                break;
            case 'x':
                if (i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 &&
                    hexDigit(value[i + 2]) >= 0) {
                    out += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
                    i += 2;
                } else {
                    out += "\\x";
                }
                break;
            default:
                out += '\\';
                out += next;
                break;
        }
    }
    return out;
}

QByteArray escape(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool edge = i == 0 || i + 1 == text.size();
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && edge)
            out += "\\s";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += "\\x" +
                   QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

}  // namespace

KConfigHistory::KConfigHistory(QString base, QString relative, QByteArray group,
                               QByteArrayList keys)
    : m_base(std::move(base)),
      m_relative(std::move(relative)),
      m_group(std::move(group)),
      m_keys(std::move(keys)) {}

KConfigHistory KConfigHistory::krunner(const QString& base, const QString& relative) {
    return KConfigHistory(base, relative, QByteArrayLiteral("[PlasmaRunnerManager][History]"));
}

KConfigHistory KConfigHistory::kfind(const QString& base, const QString& relative) {
    return KConfigHistory(base, relative, QByteArrayLiteral("[History]"),
                          {QByteArrayLiteral("Patterns"), QByteArrayLiteral("Directories")});
}

QStringList KConfigHistory::listFromValue(const QByteArray& value) {
    const QByteArray text = unescape(value);
    QStringList list;
    if (text.isEmpty())
        return list;
    QByteArray item;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            item += text[++i];
        } else if (text[i] == ',') {
            list << QString::fromUtf8(item);
            item.clear();
        } else {
            item += text[i];
        }
    }
    list << QString::fromUtf8(item);
    return list;
}

QByteArray KConfigHistory::valueFromList(const QStringList& list) {
    QByteArrayList items;
    for (const QString& entry : list) {
        QByteArray item = entry.toUtf8();
        item.replace('\\', "\\\\").replace(',', "\\,");
        items << item;
    }
    return escape(items.join(','));
}

std::optional<QStringList> KConfigHistory::entries(QString* error) const {
    UserFiles::Content content;
    if (!UserStateFile::readText(m_base, m_relative, &content, error) ||
        content.state == UserFiles::Content::State::Missing)
        return std::nullopt;
    QList<Line> parsed = lines(content.bytes);
    QStringList entries;
    bool kept = false;
    forEachHistoryLine(parsed, m_group, m_keys, [&entries, &kept](const Line& line) {
        kept = true;
        for (const QString& entry : listFromValue(line.value))
            if (!entry.isEmpty() && !entries.contains(entry))
                entries << entry;
    });
    if (!kept)
        return std::nullopt;
    return entries;
}

bool KConfigHistory::rewrite(
    const std::function<std::optional<QStringList>(const QStringList&)>& change, QString* error) {
    UserFiles::Content content;
    if (!UserStateFile::readText(m_base, m_relative, &content, error))
        return false;
    if (content.state == UserFiles::Content::State::Missing)
        return true;
    QList<Line> parsed = lines(content.bytes);
    bool changed = false;
    QList<const Line*> dropped;
    forEachHistoryLine(parsed, m_group, m_keys, [&](Line& line) {
        const QStringList list = listFromValue(line.value);
        const std::optional<QStringList> changedList = change(list);
        if (!changedList) {
            dropped << &line;
            changed = true;
        } else if (*changedList != list) {
            line.bytes = line.key + '=' + valueFromList(*changedList);
            changed = true;
        }
    });
    if (!changed)
        return true;
    QByteArrayList kept;
    for (const Line& line : parsed)
        if (!dropped.contains(&line))
            kept << line.bytes;
    return UserFiles::replace(m_base, m_relative, kept.join('\n'), error);
}

bool KConfigHistory::clear(QString* error) {
    return rewrite([](const QStringList&) { return std::optional<QStringList>(); }, error);
}

bool KConfigHistory::remove(const QString& entry, QString* error) {
    return rewrite(
        [&entry](QStringList list) {
            list.removeAll(entry);
            return std::optional<QStringList>(list);
        },
        error);
}
