#include "shredding/FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "shredding/FileDescriptor.h"
#include "shredding/FolderOpening.h"

namespace {

struct Listing {
    std::vector<std::string> folders;
    std::vector<std::string> entries;
};

struct Frame {
    FileDescriptor folder;
    std::string path;
    std::string name;  // the name in the parent folder
    Listing listing;
    std::size_t nextFolder = 0;
};

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isFolder(int folderFd, const dirent64& entry) {
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat status {};
    return fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

bool readListing(int folderFd, Listing& listing, std::vector<char>& buffer) {
    for (;;) {
        const ssize_t length = getdents64(folderFd, buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + offset);
            offset += entry->d_reclen;
            if (isDotOrDotDot(entry->d_name))
                continue;
            (isFolder(folderFd, *entry) ? listing.folders : listing.entries)
                .emplace_back(entry->d_name);
        }
    }
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

// Every level keeps its folder open; stay well inside the process's allowance.
std::size_t maximumDepth() {
    rlimit limit{};
    rlim_t descriptors = 1024;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        descriptors = limit.rlim_cur;
    return std::clamp<std::size_t>(descriptors / 2, 16, 4096);
}

}  // namespace

bool visitFolderTree(int folderFd, const std::string& folderPath, FolderTreeVisitor& visitor) {
    FolderOpening::MountId mount = 0;
    if (!FolderOpening::mountOf(folderFd, mount)) {
        visitor.folderUnreadable(folderPath);
        return false;
    }
    const std::size_t maxDepth = maximumDepth();
    bool complete = true;

    // Depth first without recursion, so that a deep tree cannot exhaust the stack. The top
    // frame borrows the caller's descriptor.
    std::vector<char> buffer(64 * 1024);  // the kernel's answers, shared by every listing
    std::vector<Frame> frames(1);
    frames[0].path = folderPath;
    visitor.folderOpened(folderFd);
    if (!readListing(folderFd, frames[0].listing, buffer)) {
        visitor.folderUnreadable(folderPath);
        complete = false;
    }

    while (!frames.empty()) {
        Frame& frame = frames.back();
        const int fd = frames.size() == 1 ? folderFd : frame.folder.get();
        if (frame.nextFolder < frame.listing.folders.size()) {
            const std::string& child = frame.listing.folders[frame.nextFolder++];
            FileDescriptor opened;
            auto outcome = FolderOpening::Outcome::Failed;  // too deep to hold open
            if (frames.size() <= maxDepth)
                outcome = FolderOpening::openSubfolder(fd, child.c_str(), mount, opened);
            if (outcome == FolderOpening::Outcome::Failed) {
                visitor.folderUnreadable(joinPath(frame.path, child));
                complete = false;
            }
            if (outcome != FolderOpening::Outcome::Opened)
                continue;
            Frame next;
            next.folder = std::move(opened);
            next.path = joinPath(frame.path, child);
            next.name = child;
            visitor.folderOpened(next.folder.get());
            if (!readListing(next.folder.get(), next.listing, buffer)) {
                visitor.folderUnreadable(next.path);
                complete = false;
            }
            frames.push_back(std::move(next));  // frame is no longer valid from here
            continue;
        }
        for (const std::string& name : frame.listing.entries)
            visitor.entry(fd, frame.path, name);
        if (frames.size() == 1)
            break;
        const std::string name = std::move(frame.name);
        frames.pop_back();
        const Frame& parent = frames.back();
        visitor.folderDone(frames.size() == 1 ? folderFd : parent.folder.get(), parent.path, name);
    }
    return complete;
}

bool visitFolderTree(const std::string& folderPath, FolderTreeVisitor& visitor) {
    const FileDescriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid()) {
        if (errno != ENOENT && errno != ENOTDIR)
            visitor.folderUnreadable(folderPath);
        return false;
    }
    return visitFolderTree(folder.get(), folderPath, visitor);
}

void makeFolderChangeable(int folderFd) {
    struct stat status {};
    if (fstat(folderFd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return;
    const mode_t needed = S_IRUSR | S_IWUSR | S_IXUSR;
    if ((status.st_mode & needed) != needed)
        fchmod(folderFd, (status.st_mode & 07777) | needed);
}
