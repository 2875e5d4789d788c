#include "shredding/PatternFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>

#include "fs/AtomicFile.h"
#include "fs/Utf8Sequence.h"
#include "platform/PlatformPaths.h"
#include "platform/RegularFile.h"

Q_LOGGING_CATEGORY(lcPatternFile, "dorvane.patterns", QtInfoMsg)

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool containsPattern(const QStringList& lines, const QString& pattern) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return PatternFile::isSamePattern(line, pattern);
    });
}

QByteArray eachEnded(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + kLineEnd;
    return text;
}

void setError(QString* error, const QString& text) {
    if (error != nullptr)
        *error = text;
}

}  // namespace

PatternFile PatternFile::inProgramFolder(const PlatformPaths& paths) {
    return PatternFile(paths.programFile(fileName()));
}

bool PatternFile::createWhenMissing() const {
    const QFileInfo info(m_path);
    // A dangling link counts as present: it is left alone, and reading it yields nothing.
    if (info.exists() || info.isSymLink())
        return true;
    return write({}, {}, nullptr) == Outcome::Written;
}

std::optional<QStringList> PatternFile::readLines(QString* error) const {
    Content content;
    if (read(content, error) != State::Read)
        return std::nullopt;
    return content.lines;
}

std::optional<QStringList> PatternFile::readPatterns() const {
    std::optional<QStringList> lines = readLines();
    if (lines) {
        for (QString& line : *lines)
            line = line.trimmed();
    }
    return lines;
}

PatternFile::Outcome PatternFile::add(const QString& pattern, QString* error) const {
    Content content;
    if (read(content, error) == State::Unreadable)
        return Outcome::Unreadable;
    if (containsPattern(content.lines, pattern))
        return Outcome::Duplicate;
    return write(content.lines, content.rest, error, pattern);
}

PatternFile::Outcome PatternFile::modify(const QString& newPattern, const QString& oldPattern,
                                         QString* error) const {
    Content content;
    if (read(content, error) == State::Unreadable)
        return Outcome::Unreadable;
    if (containsPattern(content.lines, newPattern))
        return Outcome::Duplicate;
    // The chosen line is the one shown with exactly that text; only a file edited meanwhile
    // needs the looser match.
    qsizetype chosen = content.lines.indexOf(oldPattern);
    if (chosen < 0) {
        const auto same =
            std::find_if(content.lines.begin(), content.lines.end(),
                         [&](const QString& line) { return isSamePattern(line, oldPattern); });
        chosen = same == content.lines.end() ? -1 : same - content.lines.begin();
    }
    if (chosen >= 0)
        content.lines[chosen] = newPattern;
    return write(content.lines, content.rest, error);
}

PatternFile::Outcome PatternFile::remove(const QString& selection, QString* error) const {
    Content content;
    if (read(content, error) == State::Unreadable)
        return Outcome::Unreadable;
    const QStringList parts = selection.split(QLatin1Char(','));
    content.lines.removeIf([&](const QString& line) { return containsPattern(parts, line); });
    return write(content.lines, content.rest, error);
}

QStringList PatternFile::linesOf(const QByteArray& bytes, QByteArray* rest) {
    QStringList lines;
    qsizetype position = bytes.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (position < bytes.size() && !isLineEnd(bytes[position])) {
        qsizetype end = position;
        while (end < bytes.size() && !isLineEnd(bytes[end]))
            ++end;
        lines.append(utf8LineText(bytes.constData() + position, end - position));
        position = end;
        if (position < bytes.size() && bytes[position] == '\r')
            ++position;
        if (position < bytes.size() && bytes[position] == '\n')
            ++position;
    }
    if (rest != nullptr)
        *rest = bytes.mid(position);
    return lines;
}

bool PatternFile::isSamePattern(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

PatternFile::State PatternFile::read(Content& content, QString* error) const {
    content = Content();
    const RegularFileContent file = readRegularFile(m_path);
    switch (file.state) {
        case RegularFileContent::State::Read:
            content.lines = linesOf(file.bytes, &content.rest);
            return State::Read;
        case RegularFileContent::State::Missing:
            return State::Missing;
        case RegularFileContent::State::Unreadable:
            break;
    }
    qCInfo(lcPatternFile) << "cannot read" << m_path << file.error;
    setError(error, file.error);
    return State::Unreadable;
}

PatternFile::Outcome PatternFile::write(const QStringList& lines, const QByteArray& rest,
                                        QString* error, const std::optional<QString>& added) const {
    QByteArray bytes = eachEnded(lines);
    if (added) {
        bytes += added->toUtf8();
        // The new pattern ends the file unless lines kept after an empty one follow.
        if (!rest.isEmpty())
            bytes += kLineEnd;
    }
    bytes += rest;
    // A first line that starts with U+FEFF would read back as the file's byte-order mark; a
    // mark in front keeps it a character of the line.
    if (bytes.startsWith(kByteOrderMark))
        bytes.prepend(kByteOrderMark);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString reason;
    if (writeFileAtomically(m_path, bytes, &reason))
        return Outcome::Written;
    qCInfo(lcPatternFile) << "cannot write" << m_path << reason;
    setError(error, reason);
    return Outcome::WriteFailed;
}
