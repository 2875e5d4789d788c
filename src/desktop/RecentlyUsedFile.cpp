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
    QList<RecentBookmarks::Bookmark> found;
    const State state = visit(
        [&](const RecentBookmarks::Bookmark& bookmark) {
            found << bookmark;
            return true;
        },
        error);
    if (state == State::Read)
        *bookmarks = std::move(found);
    return state;
}

RecentlyUsedFile::State RecentlyUsedFile::visit(
    const std::function<bool(const RecentBookmarks::Bookmark&)>& visitor, QString* error) const {
    const UserFiles::Content content = UserFiles::read(m_dataHome, kName);
    if (content.state == UserFiles::Content::State::Missing)
        return State::Missing;
    if (!content.isRead()) {
        *error = content.error;
        return State::Damaged;
    }
    if (!RecentBookmarks::visit(content.bytes, visitor)) {
        *error = damaged(m_dataHome);
        return State::Damaged;
    }
    return State::Read;
}

RecentlyUsedFile::State RecentlyUsedFile::presence() const {
    switch (UserFiles::presence(m_dataHome, kName)) {
        case UserFiles::Content::State::Missing:
            return State::Missing;
        case UserFiles::Content::State::Read:
            return State::Read;
        case UserFiles::Content::State::Refused:
        case UserFiles::Content::State::Failed:
            break;
    }
    return State::Damaged;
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
