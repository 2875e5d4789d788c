#include "shredding/DriveWalker.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/NativePath.h"
#include "shredding/PatternList.h"

namespace {

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

QString decode(std::string_view bytes) {
    return NativePath::toText(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// Every level of a walk keeps its folder open; stay well inside the process's allowance.
std::size_t maximumDepth() {
    rlimit limit{};
    rlim_t descriptors = 1024;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        descriptors = limit.rlim_cur;
    return std::clamp<std::size_t>(descriptors / 2, 16, 4096);
}

}  // namespace

QString WalkPosition::path() const {
    return decode(m_file.empty() ? std::string(m_folder) : joinPath(m_folder, m_file));
}

DriveWalker::DriveWalker(const QStringList& driveRoots, const PatternList& patterns,
                         DriveWalkListener& listener)
    : m_roots(driveRoots), m_patterns(patterns), m_listener(listener), m_maxDepth(maximumDepth()) {}

void DriveWalker::walk() {
    m_cancelled = false;
    m_unreadableFolders = 0;
    for (const QString& root : m_roots) {
        if (m_cancelled)
            return;
        walkDrive(root);
    }
}

void DriveWalker::walkDrive(const QString& root) {
    std::string rootPath = NativePath::toBytes(root).toStdString();
    while (rootPath.size() > 1 && rootPath.back() == '/')
        rootPath.pop_back();
    // The root is opened as named: a drive given as a link is the user's choice. Nothing
    // below it is reached through a link.
    const FileDescriptor rootFolder(open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!rootFolder.isValid()) {
        if (errno != ENOENT && errno != ENOTDIR)
            ++m_unreadableFolders;
        return;
    }
    if (!FolderOpening::mountOf(rootFolder.get(), m_mount)) {
        ++m_unreadableFolders;
        return;
    }
    // What could be listed of a root is still walked.
    if (!m_rootListing.read(rootFolder.get(), m_readBuffer))
        ++m_unreadableFolders;
    for (std::size_t i = 0; i < m_rootListing.folderCount(); ++i) {
        if (m_cancelled)
            return;
        const std::string_view name = m_rootListing.folder(i);
        m_listener.yieldPoint(WalkPosition(joinPath(rootPath, name), {}));
        walkTopLevelFolder(rootFolder.get(), rootPath, name);
    }
}

// Depth first without recursion, so that a deep tree cannot exhaust the stack. A folder that
// cannot be entered is left out and the walk goes on with the next one.
void DriveWalker::walkTopLevelFolder(int rootFd, const std::string& rootPath,
                                     std::string_view name) {
    m_depth = 0;
    enter(rootFd, rootPath, name);
    while (m_depth > 0) {
        Frame& frame = m_frames[m_depth - 1];
        if (frame.nextFolder < frame.listing.folderCount()) {
            enter(frame.folder.get(), frame.path, frame.listing.folder(frame.nextFolder++));
            continue;
        }
        examineFiles(frame);
        frame.folder.reset();
        --m_depth;
    }
}

void DriveWalker::enter(int parentFd, const std::string& parentPath, std::string_view name) {
    if (m_cancelled)
        return;
    if (m_depth >= m_maxDepth) {
        ++m_unreadableFolders;
        return;
    }
    FileDescriptor folder;
    switch (FolderOpening::openSubfolder(parentFd, name.data(), m_mount, folder)) {
        case FolderOpening::Outcome::Opened:
            break;
        case FolderOpening::Outcome::Skipped:
            return;
        case FolderOpening::Outcome::Failed:
            ++m_unreadableFolders;
            return;
    }
    // The parent's path and the name live in the frames; a deque does not move them when it
    // grows, but the new path is built before the new frame is touched all the same.
    std::string path = joinPath(parentPath, name);
    if (m_frames.size() <= m_depth)
        m_frames.emplace_back();
    Frame& frame = m_frames[m_depth];
    frame.folder = std::move(folder);
    frame.path = std::move(path);
    frame.nextFolder = 0;
    frame.counted = false;
    ++m_depth;
    m_listener.folderEntered(WalkPosition(frame.path, {}));
    // A listing cut short still has what it holds walked.
    if (!frame.listing.read(frame.folder.get(), m_readBuffer)) {
        frame.counted = true;
        ++m_unreadableFolders;
    }
}

void DriveWalker::examineFiles(Frame& frame) {
    m_listener.yieldPoint(WalkPosition(frame.path, {}));
    for (std::size_t i = 0; i < frame.listing.fileCount(); ++i) {
        const std::string_view name = frame.listing.file(i);
        m_listener.yieldPoint(WalkPosition(frame.path, name));
        const int patternIndex = m_patterns.firstMatchNative(name);
        if (patternIndex >= 0)
            report(frame, name, patternIndex);
    }
}

void DriveWalker::report(Frame& frame, std::string_view name, int patternIndex) {
    struct stat status {};
    if (fstatat(frame.folder.get(), name.data(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        // Gone since the folder was listed, or the folder lets its names be read but not
        // its files be reached.
        if (errno != ENOENT && !frame.counted) {
            frame.counted = true;
            ++m_unreadableFolders;
        }
        return;
    }
    MatchedFile file;
    file.path = decode(joinPath(frame.path, name));
    file.name = decode(name);
    file.size = status.st_size;
    file.lastModified = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 +
                                                       status.st_mtim.tv_nsec / 1000000);
    file.patternIndex = patternIndex;
    file.folderDescriptor = frame.folder.get();
    file.nativeFolder = frame.path;
    file.nativeName = name;
    m_listener.fileMatched(file);
}
