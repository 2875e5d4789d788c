#include "desktop/LineHistoryFile.h"

#include <QByteArrayList>

#include "desktop/UserStateFile.h"

namespace {

QByteArray withoutLineEnd(QByteArray line) {
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

}  // namespace

LineHistoryFile::LineHistoryFile(QString base, QString relative)
    : m_base(std::move(base)), m_relative(std::move(relative)) {}

std::optional<QStringList> LineHistoryFile::entries(QString* error) const {
    UserFiles::Content content;
    if (!UserStateFile::readText(m_base, m_relative, &content, error) ||
        content.state == UserFiles::Content::State::Missing)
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
    UserFiles::Content content;
    if (!UserStateFile::readText(m_base, m_relative, &content, error))
        return false;
    if (content.state == UserFiles::Content::State::Missing || content.bytes.isEmpty())
        return true;
    return UserFiles::replace(m_base, m_relative, QByteArray(), error);
}

bool LineHistoryFile::remove(const QString& entry, QString* error) {
    UserFiles::Content content;
    if (!UserStateFile::readText(m_base, m_relative, &content, error))
        return false;
    if (content.state == UserFiles::Content::State::Missing)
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
    return !changed || UserFiles::replace(m_base, m_relative, kept, error);
}
