#include "platform/ProfileFile.h"

#include <QFile>
#include <QStringList>

#include <optional>

#include "fs/AtomicFile.h"
#include "platform/RegularFile.h"

namespace {

// The name of a section header line "[name]", or nothing when the line is no header.
std::optional<QString> sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith('[') || !trimmed.endsWith(']'))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool isKeyLine(const QString& line) {
    return line.contains('=') && !sectionName(line).has_value();
}

QString keyOf(const QString& line) {
    return line.left(line.indexOf('=')).trimmed();
}

QString valueOf(const QString& line) {
    QString value = line.mid(line.indexOf('=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString cutToRoom(const QString& value) {
    if (value.size() <= ProfileFile::kValueRoom)
        return value;
    qsizetype length = ProfileFile::kValueRoom;
    if (value.at(length - 1).isHighSurrogate())
        --length;
    return value.left(length);
}

// A line break inside a value would end the line early and turn the rest into lines of their
// own, so it is written as a blank.
QString singleLine(QString value) {
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return value;
}

struct SectionSpan {
    qsizetype header = -1;  // the header line
    qsizetype end = -1;     // one past the section's last line
};

SectionSpan findSection(const QStringList& lines, const QString& section) {
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(lines.at(i));
        if (!name)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (name->compare(section, Qt::CaseInsensitive) == 0)
            span.header = i;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

qsizetype findKey(const QStringList& lines, const SectionSpan& span, const QString& key) {
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const QString& line = lines.at(i);
        if (isKeyLine(line) && keyOf(line).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

bool ProfileFile::load() {
    m_lines.clear();
    m_byteOrderMark.clear();
    const RegularFileContent content = readRegularFile(m_path);
    m_unreadable = content.state == RegularFileContent::State::Unreadable;
    m_loadError = content.error;
    if (!content.isRead())
        return false;

    const QByteArray& bytes = content.bytes;
    qsizetype position = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_byteOrderMark = bytes.first(3);
        position = 3;
    }
    while (position < bytes.size()) {
        qsizetype end = position;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        Line line;
        line.bytes = bytes.mid(position, end - position);
        line.text = QString::fromUtf8(line.bytes);
        qsizetype next = end;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n' && (next == end || bytes[end] == '\r'))
            ++next;
        line.end = bytes.mid(end, next - end);
        m_lines.append(line);
        position = next;
    }
    return true;
}

QStringList ProfileFile::texts() const {
    QStringList texts;
    texts.reserve(m_lines.size());
    for (const Line& line : m_lines)
        texts.append(line.text);
    return texts;
}

QString ProfileFile::value(const QString& section, const QString& key) const {
    const QStringList lines = texts();
    const SectionSpan span = findSection(lines, section);
    if (span.header < 0)
        return QString();
    const qsizetype line = findKey(lines, span, key);
    return line < 0 ? QString() : cutToRoom(valueOf(lines.at(line)));
}

void ProfileFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString written = singleLine(value);
    const QStringList lines = texts();
    const SectionSpan span = findSection(lines, section);
    if (span.header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            insertLine(m_lines.size(), QString());
        insertLine(m_lines.size(), '[' + section + ']');
        insertLine(m_lines.size(), key + '=' + written);
        return;
    }
    const qsizetype existing = findKey(lines, span, key);
    if (existing >= 0) {
        setLine(existing, keyOf(lines.at(existing)) + '=' + written);
        return;
    }
    qsizetype insertAt = span.header + 1;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        if (isKeyLine(lines.at(i)))
            insertAt = i + 1;
    }
    insertLine(insertAt, key + '=' + written);
}

void ProfileFile::setLine(qsizetype index, const QString& text) {
    Line& line = m_lines[index];
    // A value written again unchanged leaves its line exactly as it was.
    if (line.text == text && line.bytes == text.toUtf8())
        return;
    line.text = text;
    line.bytes = text.toUtf8();
    line.end = kLineEnd;
}

void ProfileFile::insertLine(qsizetype index, const QString& text) {
    // The line before must end before this one can start.
    if (index > 0 && m_lines[index - 1].end.isEmpty())
        m_lines[index - 1].end = kLineEnd;
    m_lines.insert(index, Line{text, text.toUtf8(), kLineEnd});
}

bool ProfileFile::save(QString* error) const {
    QByteArray bytes = m_byteOrderMark;
    for (const Line& line : m_lines)
        bytes += line.bytes + line.end;
    return writeFileAtomically(m_path, bytes, error);
}

QString ProfileFile::read(const QString& path, const QString& section, const QString& key) {
    ProfileFile file(path);
    file.load();
    return file.value(section, key);
}

bool ProfileFile::write(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    ProfileFile file(path);
    // A file that is there but cannot be read must not be replaced by one holding a single key.
    file.load();
    if (file.isUnreadable())
        return false;
    file.setValue(section, key, value);
    return file.save();
}
