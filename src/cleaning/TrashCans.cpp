#include "cleaning/TrashCans.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <string>

#include "fs/FileDescriptor.h"
#include "fs/FolderOpening.h"
#include "fs/FolderRights.h"
#include "fs/FolderWalk.h"

namespace {

enum class Check { OwnedByUser, Sticky };

bool passes(int folderFd, Check check, uid_t user) {
    struct stat status {};
    if (fstat(folderFd, &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    return check == Check::Sticky ? (status.st_mode & S_ISVTX) != 0 : status.st_uid == user;
}

bool removeEntry(int folderFd, const std::string& name, int flags) {
    return unlinkat(folderFd, name.c_str(), flags) == 0 || errno == ENOENT;
}

// Whether the item an info file describes is still in the can's files folder.
bool isStillTrashed(int canFd, std::string_view infoName) {
    constexpr std::string_view suffix = ".trashinfo";
    if (infoName.size() <= suffix.size() || !infoName.ends_with(suffix))
        return false;
    const std::string item =
        "files/" + std::string(infoName.substr(0, infoName.size() - suffix.size()));
    struct stat status {};
    return fstatat(canFd, item.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes everything below a folder, deepest first; a folder it cannot read stays, with its
// parents, and is counted. Given the can, it keeps the info files of items still in it.
class RemovingVisitor : public FolderWalkVisitor {
  public:
    RemovingVisitor(int& unreadableFolders, int keepInfoOfCan)
        : m_unreadableFolders(unreadableFolders), m_canFd(keepInfoOfCan) {}
    void folderOpened(const WalkFolder& folder) override { makeFolderChangeable(folder.fd); }
    void entry(const WalkFolder& folder, std::string_view name) override {
        if (m_canFd >= 0 && isStillTrashed(m_canFd, name))
            return;
        complete = removeEntry(folder.fd, std::string(name), 0) && complete;
    }
    void folderDone(const WalkFolder& parent, std::string_view name) override {
        complete = removeEntry(parent.fd, std::string(name), AT_REMOVEDIR) && complete;
    }
    void folderUnreadable(std::string_view) override { ++m_unreadableFolders; }
    bool complete = true;

  private:
    int& m_unreadableFolders;
    int m_canFd;
};

// Empties the folder name of the can; with keepInfo, the info files of items still in the can
// stay, so that what could not be removed is still shown with where it came from.
bool emptyFolderOf(int canFd, FolderOpening::MountId mount, const char* name, bool keepInfo,
                   int& unreadableFolders) {
    FileDescriptor folder;
    switch (FolderOpening::openSubfolder(canFd, name, mount, folder)) {
        case FolderOpening::Outcome::Opened:
            break;
        case FolderOpening::Outcome::Skipped:
            return true;  // not there, or not a folder of this can: nothing of the trash
        case FolderOpening::Outcome::Failed:
            ++unreadableFolders;
            return false;
    }
    RemovingVisitor visitor(unreadableFolders, keepInfo ? canFd : -1);
    const bool visited = FolderWalk().walk(folder.get(), name, visitor);
    return visited && visitor.complete;
}

// The cache of trashed folders' sizes; empty is a valid cache.
bool emptySizeCache(int canFd) {
    const FileDescriptor cache(
        openat(canFd, "directorysizes", O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!cache.isValid()) {
        if (errno == ENOENT)
            return true;
        // Not a file of ours (a link, say): the name goes, whatever it points to stays.
        return removeEntry(canFd, "directorysizes", 0);
    }
    struct stat status {};
    if (fstat(cache.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return ftruncate(cache.get(), 0) == 0;
}

bool emptyCan(int canFd, int& unreadableFolders) {
    FolderOpening::MountId mount = 0;
    if (!FolderOpening::mountOf(canFd, mount)) {
        ++unreadableFolders;
        return false;
    }
    // The trashed files go before their descriptions, as a file manager removes them.
    const bool files = emptyFolderOf(canFd, mount, "files", false, unreadableFolders);
    const bool info = emptyFolderOf(canFd, mount, "info", !files, unreadableFolders);
    const bool sizes = emptySizeCache(canFd);
    return files && info && sizes;
}

// A can below an open folder, opened without following a link; invalid when it is not there
// or fails the checks.
FileDescriptor openBelow(int parentFd, FolderOpening::MountId mount, const std::string& name,
                         Check check, uid_t user) {
    FileDescriptor folder;
    if (FolderOpening::openSubfolder(parentFd, name.c_str(), mount, folder) !=
            FolderOpening::Outcome::Opened ||
        !passes(folder.get(), check, user))
        return {};
    return folder;
}

}  // namespace

TrashCans::TrashCans(QString homeTrash, QStringList driveRoots, uid_t user)
    : m_homeTrash(std::move(homeTrash)), m_driveRoots(std::move(driveRoots)), m_user(user) {}

bool TrashCans::emptyAll() const {
    m_unreadableFolders = 0;
    bool complete = emptyHomeTrash();
    for (const QString& root : m_driveRoots)
        complete = emptyDriveCans(root) && complete;
    return complete;
}

bool TrashCans::emptyDrive(const QString& root) const {
    m_unreadableFolders = 0;
    return emptyDriveCans(root);
}

bool TrashCans::emptyHomeTrash() const {
    // Reached as named: the data home is the user's own, links in its path included.
    const FileDescriptor can(
        open(QFile::encodeName(m_homeTrash).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!can.isValid()) {
        if (errno == ENOENT)
            return true;
        if (errno != ENOTDIR)
            ++m_unreadableFolders;
        return false;
    }
    return passes(can.get(), Check::OwnedByUser, m_user) &&
           emptyCan(can.get(), m_unreadableFolders);
}

bool TrashCans::emptyDriveCans(const QString& root) const {
    const FileDescriptor top(
        open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderOpening::MountId mount = 0;
    if (!top.isValid() || !FolderOpening::mountOf(top.get(), mount))
        return true;  // a drive that is not there has no trash
    const std::string uid = std::to_string(m_user);
    bool complete = true;

    const FileDescriptor shared = openBelow(top.get(), mount, ".Trash", Check::Sticky, m_user);
    if (shared.isValid()) {
        const FileDescriptor can = openBelow(shared.get(), mount, uid, Check::OwnedByUser, m_user);
        if (can.isValid())
            complete = emptyCan(can.get(), m_unreadableFolders) && complete;
    }
    const FileDescriptor own =
        openBelow(top.get(), mount, ".Trash-" + uid, Check::OwnedByUser, m_user);
    if (own.isValid())
        complete = emptyCan(own.get(), m_unreadableFolders) && complete;
    return complete;
}

QStringList TrashCans::cans() const {
    QStringList found;
    const FileDescriptor home(
        open(QFile::encodeName(m_homeTrash).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (home.isValid() && passes(home.get(), Check::OwnedByUser, m_user))
        found << m_homeTrash;
    const std::string uid = std::to_string(m_user);
    for (const QString& root : m_driveRoots) {
        const FileDescriptor top(
            open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        FolderOpening::MountId mount = 0;
        if (!top.isValid() || !FolderOpening::mountOf(top.get(), mount))
            continue;
        const FileDescriptor shared = openBelow(top.get(), mount, ".Trash", Check::Sticky, m_user);
        if (shared.isValid() &&
            openBelow(shared.get(), mount, uid, Check::OwnedByUser, m_user).isValid())
            found << root + QStringLiteral("/.Trash/") + QString::fromStdString(uid);
        if (openBelow(top.get(), mount, ".Trash-" + uid, Check::OwnedByUser, m_user).isValid())
            found << root + QStringLiteral("/.Trash-") + QString::fromStdString(uid);
    }
    return found;
}
