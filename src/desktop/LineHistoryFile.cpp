#include "desktop/LineHistoryFile.h"

#include <QByteArrayList>

#include "desktop/UserStateFile.h"

namespace {

QString damaged(const QString& path) {
    return QStringLiteral("%1 is not a text file; it was left alone.").arg(path);
}

// The file's text, or false with *error when it is there but must be left alone.
bool readText(const QString& path, UserStateFile::Content* content, QString* error) {
    *content = UserStateFile::read(path);
    QString reason;
    if (content->state == UserStateFile::Content::State::Refused)
        reason = content->error;
    else if (!UserStateFile::isText(content->bytes))
        reason = damaged(path);
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

QByteArray withoutLineEnd(QByteArray line) {
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

}  // namespace

LineHistoryFile::LineHistoryFile(QString path) : m_path(std::move(path)) {}

std::optional<QStringList> LineHistoryFile::entries(QString* error) const {
    UserStateFile::Content content;
    if (!readText(m_path, &content, error) ||
        content.state == UserStateFile::Content::State::Missing)
        return std::nullopt;
    QStringList entries;
    for (const QByteArray& line : content.bytes.split('\n')) {
        const QByteArray text = withoutLineEnd(line);
        if (!text.trimmed().isEmpty())
            entries << QString::fromUtf8(text);
    }
    return entries;
}

bool LineHistoryFile::clear(QString* error) {
    UserStateFile::Content content;
    if (!readText(m_path, &content, error))
        return false;
    if (content.state == UserStateFile::Content::State::Missing || content.bytes.isEmpty())
        return true;
    return UserStateFile::replace(m_path, QByteArray(), error);
}

bool LineHistoryFile::remove(const QString& entry, QString* error) {
    UserStateFile::Content content;
    if (!readText(m_path, &content, error))
        return false;
    if (content.state == UserStateFile::Content::State::Missing)
        return true;
    const QByteArray unwanted = entry.toUtf8();
    const QByteArrayList lines = content.bytes.split('\n');
    QByteArray kept;
    bool changed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        if (withoutLineEnd(lines[i]) == unwanted && !unwanted.isEmpty()) {
            changed = true;
            continue;
        }
        kept += lines[i];
        if (!last)
            kept += '\n';
    }
    return !changed || UserStateFile::replace(m_path, kept, error);
}
