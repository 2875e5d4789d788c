#include "app/HeldPaths.h"

#include <utility>

namespace {

// What a path takes in memory while it is held.
qsizetype bytesOf(const QString& path) {
    return path.size() * qsizetype(sizeof(QChar));
}

}  // namespace

void HeldPaths::hold(const QString& path) {
    if (path.isEmpty())
        return;
    const qsizetype bytes = bytesOf(path);
    if (m_paths.size() >= m_mostPaths || bytes > m_mostBytes - m_bytes) {
        ++m_refused;
        return;
    }
    m_paths.append(path);
    m_bytes += bytes;
}

QStringList HeldPaths::take() {
    m_bytes = 0;
    return std::exchange(m_paths, {});
}

void HeldPaths::clear() {
    m_paths.clear();
    m_bytes = 0;
    m_refused = 0;
}

QString HeldPaths::takeRefusedMessage() {
    const qsizetype refused = std::exchange(m_refused, 0);
    if (refused == 0)
        return QString();
    return QStringLiteral(
               "%1 of the paths handed over before the login were not listed: no more than %2 "
               "paths (%3 MiB of text) are held until then. Hand them over again.")
        .arg(refused)
        .arg(m_mostPaths)
        .arg(m_mostBytes / (1024 * 1024));
}
