#include "cleaning/TrashPreview.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <string>

#include "fs/FileDescriptor.h"
#include "fs/NativePath.h"

namespace {

struct TreeFacts {
    qint64 bytes = 0;
    bool unreadable = false;
};

// Adds up a tree below an open folder without following a link or leaving its mount. A folder
// of the user's own that cannot be read is made readable by the emptying; another's is not.
void addUp(int folderFd, dev_t device, TreeFacts& facts) {
    const int listingFd = dup(folderFd);
    DIR* folder = listingFd >= 0 ? fdopendir(listingFd) : nullptr;
    if (folder == nullptr) {
        if (listingFd >= 0)
            close(listingFd);
        facts.unreadable = true;
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        if (fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(status.st_mode)) {
            facts.bytes += status.st_size;
            continue;
        }
        if (status.st_dev != device)
            continue;
        const FileDescriptor sub(
            openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!sub.isValid()) {
            facts.unreadable = facts.unreadable || status.st_uid != geteuid();
            continue;
        }
        addUp(sub.get(), device, facts);
    }
    closedir(folder);
}

}  // namespace

CategoryListing TrashPreview::list() {
    CategoryListing listing;
    listing.step = CleanCategories::Step::RecycleBin;
    for (const QString& can : m_cans.cans()) {
        const QString filesPath = can + QStringLiteral("/files");
        const FileDescriptor files(open(QFile::encodeName(filesPath).constData(),
                                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat filesStatus {};
        if (!files.isValid() || fstat(files.get(), &filesStatus) != 0)
            continue;
        const int listingFd = dup(files.get());
        DIR* folder = listingFd >= 0 ? fdopendir(listingFd) : nullptr;
        if (folder == nullptr) {
            if (listingFd >= 0)
                close(listingFd);
            continue;
        }
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat status {};
            if (fstatat(files.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            TreeFacts facts;
            if (S_ISDIR(status.st_mode)) {
                const FileDescriptor sub(openat(files.get(), name.c_str(),
                                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (sub.isValid())
                    addUp(sub.get(), filesStatus.st_dev, facts);
                else
                    facts.unreadable = status.st_uid != geteuid();
            } else {
                facts.bytes = status.st_size;
            }
            PreviewItem item{filesPath + '/' + NativePath::toText(QByteArray::fromStdString(name)),
                             facts.bytes,
                             PreviewItem::State::WillGo,
                             {}};
            if (facts.unreadable) {
                item.state = PreviewItem::State::LeftAlone;
                item.reason = QStringLiteral("it holds a folder you may not read");
            }
            listing.items.append(item);
        }
        closedir(folder);
    }
    return listing;
}
