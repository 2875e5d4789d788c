#include "platform/ProfileFile.h"

#include <QFile>

#include <optional>

#include "platform/AtomicFile.h"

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
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isEmpty())
        return true;
    m_lines = text.split('\n');
    // The break after the last line does not start another line.
    if (text.endsWith('\n'))
        m_lines.removeLast();
    for (QString& line : m_lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return true;
}

QString ProfileFile::value(const QString& section, const QString& key) const {
    const SectionSpan span = findSection(m_lines, section);
    if (span.header < 0)
        return QString();
    const qsizetype line = findKey(m_lines, span, key);
    return line < 0 ? QString() : cutToRoom(valueOf(m_lines.at(line)));
}

void ProfileFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString written = singleLine(value);
    const SectionSpan span = findSection(m_lines, section);
    if (span.header < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append('[' + section + ']');
        m_lines.append(key + '=' + written);
        return;
    }
    const qsizetype existing = findKey(m_lines, span, key);
    if (existing >= 0) {
        m_lines[existing] = keyOf(m_lines.at(existing)) + '=' + written;
        return;
    }
    qsizetype insertAt = span.header + 1;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        if (isKeyLine(m_lines.at(i)))
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, key + '=' + written);
}

bool ProfileFile::save(QString* error) const {
    QByteArray bytes;
    for (const QString& line : m_lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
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
    if (!file.load() && QFile::exists(path))
        return false;
    file.setValue(section, key, value);
    return file.save();
}
