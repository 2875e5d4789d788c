#include "shredding/PatternFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/PlatformPaths.h"

Q_LOGGING_CATEGORY(lcPatternFile, "dorvane.patterns", QtInfoMsg)

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool containsPattern(const QStringList& lines, const QString& pattern) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return PatternFile::isSamePattern(line, pattern);
    });
}

QString eachEnded(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + kLineEnd;
    return text;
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
    return write(QString()) == Outcome::Written;
}

std::optional<QStringList> PatternFile::readLines() const {
    QStringList lines;
    if (read(lines) != State::Read)
        return std::nullopt;
    return lines;
}

std::optional<QStringList> PatternFile::readPatterns() const {
    std::optional<QStringList> lines = readLines();
    if (lines) {
        for (QString& line : *lines)
            line = line.trimmed();
    }
    return lines;
}

PatternFile::Outcome PatternFile::add(const QString& pattern) const {
    QStringList lines;
    if (read(lines) == State::Unreadable)
        return Outcome::Unreadable;
    if (containsPattern(lines, pattern))
        return Outcome::Duplicate;
    return write(eachEnded(lines) + pattern);
}

PatternFile::Outcome PatternFile::modify(const QString& newPattern,
                                         const QString& oldPattern) const {
    QStringList lines;
    if (read(lines) == State::Unreadable)
        return Outcome::Unreadable;
    if (containsPattern(lines, newPattern))
        return Outcome::Duplicate;
    QString text = eachEnded(lines);
    // An empty text occurs everywhere; replacing it would wreck every line.
    if (!oldPattern.isEmpty())
        text.replace(oldPattern, newPattern, Qt::CaseInsensitive);
    return write(text);
}

PatternFile::Outcome PatternFile::remove(const QString& selection) const {
    QStringList lines;
    if (read(lines) == State::Unreadable)
        return Outcome::Unreadable;
    const QStringList parts = selection.split(QLatin1Char(','));
    lines.removeIf([&](const QString& line) { return containsPattern(parts, line); });
    return write(eachEnded(lines));
}

QStringList PatternFile::linesOf(const QByteArray& bytes) {
    QStringList lines;
    qsizetype position = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark
    while (position < bytes.size() && !isLineEnd(bytes[position])) {
        qsizetype end = position;
        while (end < bytes.size() && !isLineEnd(bytes[end]))
            ++end;
        lines.append(QString::fromUtf8(bytes.constData() + position, end - position));
        position = end;
        if (position < bytes.size() && bytes[position] == '\r')
            ++position;
        if (position < bytes.size() && bytes[position] == '\n')
            ++position;
    }
    return lines;
}

bool PatternFile::isSamePattern(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

PatternFile::State PatternFile::read(QStringList& lines) const {
    lines.clear();
    QFile file(m_path);
    if (!file.exists())
        return State::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcPatternFile) << "cannot read" << m_path << file.errorString();
        return State::Unreadable;
    }
    lines = linesOf(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        qCInfo(lcPatternFile) << "cannot read" << m_path << file.errorString();
        lines.clear();
        return State::Unreadable;
    }
    return State::Read;
}

PatternFile::Outcome PatternFile::write(const QString& text) const {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (writeFileAtomically(m_path, text.toUtf8(), &error))
        return Outcome::Written;
    qCInfo(lcPatternFile) << "cannot write" << m_path << error;
    return Outcome::WriteFailed;
}
