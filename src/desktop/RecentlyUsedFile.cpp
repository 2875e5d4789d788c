#include "desktop/RecentlyUsedFile.h"

#include "desktop/UserFiles.h"

namespace {

const QString kName = QString::fromLatin1(RecentlyUsedFile::kFileName);

QString damaged(const QString& dataHome) {
    return QStringLiteral("%1/%2 is no XBEL file").arg(dataHome, kName);
}

}  // namespace

RecentlyUsedFile::RecentlyUsedFile(const QString& dataHome) : m_dataHome(dataHome) {}

RecentlyUsedFile::State RecentlyUsedFile::read(QList<RecentBookmarks::Bookmark>* bookmarks,
                                               QString* error) const {
    bookmarks->clear();
    const UserFiles::Content content = UserFiles::read(m_dataHome, kName);
    if (content.state == UserFiles::Content::State::Missing)
        return State::Missing;
    if (!content.isRead()) {
        *error = content.error;
        return State::Damaged;
    }
    std::optional<QList<RecentBookmarks::Bookmark>> parsed = RecentBookmarks::parse(content.bytes);
    if (!parsed) {
        *error = damaged(m_dataHome);
        return State::Damaged;
    }
    *bookmarks = std::move(*parsed);
    return State::Read;
}

bool RecentlyUsedFile::removeWhere(
    const std::function<bool(const RecentBookmarks::Bookmark&)>& drop, QString* error) const {
    const UserFiles::Content content = UserFiles::read(m_dataHome, kName);
    if (content.state == UserFiles::Content::State::Missing)
        return true;
    if (!content.isRead()) {
        *error = content.error;
        return false;
    }
    const std::optional<QByteArray> kept = RecentBookmarks::without(content.bytes, drop);
    if (!kept) {
        *error = damaged(m_dataHome);
        return false;
    }
    if (*kept == content.bytes)
        return true;
    return UserFiles::replace(m_dataHome, kName, *kept, error);
}
