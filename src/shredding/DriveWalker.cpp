#include "shredding/DriveWalker.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>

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
    if (!rootFolder.isValid() || !FolderOpening::mountOf(rootFolder.get(), m_mount))
        return;
    if (!m_rootListing.read(rootFolder.get(), m_readBuffer))
        return;
    for (std::size_t i = 0; i < m_rootListing.folderCount(); ++i) {
        if (m_cancelled)
            return;
        const std::string_view name = m_rootListing.folder(i);
        m_listener.yieldPoint(WalkPosition(joinPath(rootPath, name), {}));
        walkTopLevelFolder(rootFolder.get(), rootPath, name);
    }
}

// Depth first without recursion, so that a deep tree cannot exhaust the stack.
void DriveWalker::walkTopLevelFolder(int rootFd, const std::string& rootPath,
                                     std::string_view name) {
    m_depth = 0;
    if (enter(rootFd, rootPath, name) == Step::Failed) {
        leaveAll();
        return;
    }
    while (m_depth > 0) {
        Frame& frame = m_frames[m_depth - 1];
        if (frame.nextFolder < frame.listing.folderCount()) {
            const std::string_view child = frame.listing.folder(frame.nextFolder++);
            if (enter(frame.folder.get(), frame.path, child) == Step::Failed) {
                leaveAll();
                return;
            }
            continue;
        }
        examineFiles(frame);
        frame.folder.reset();
        --m_depth;
    }
}

DriveWalker::Step DriveWalker::enter(int parentFd, const std::string& parentPath,
                                     std::string_view name) {
    if (m_cancelled)
        return Step::Skipped;
    if (m_depth >= m_maxDepth)
        return Step::Failed;
    FileDescriptor folder;
    switch (FolderOpening::openSubfolder(parentFd, name.data(), m_mount, folder)) {
        case FolderOpening::Outcome::Opened:
            break;
        case FolderOpening::Outcome::Skipped:
            return Step::Skipped;
        case FolderOpening::Outcome::Failed:
            return Step::Failed;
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
    ++m_depth;
    m_listener.folderEntered(WalkPosition(frame.path, {}));
    return frame.listing.read(frame.folder.get(), m_readBuffer) ? Step::Entered : Step::Failed;
}

void DriveWalker::examineFiles(const Frame& frame) {
    m_listener.yieldPoint(WalkPosition(frame.path, {}));
    for (std::size_t i = 0; i < frame.listing.fileCount(); ++i) {
        const std::string_view name = frame.listing.file(i);
        m_listener.yieldPoint(WalkPosition(frame.path, name));
        const int patternIndex = m_patterns.firstMatchNative(name);
        if (patternIndex >= 0)
            report(frame, name, patternIndex);
    }
}

void DriveWalker::report(const Frame& frame, std::string_view name, int patternIndex) {
    struct stat status {};
    if (fstatat(frame.folder.get(), name.data(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return;  // gone since the folder was listed
    MatchedFile file;
    file.path = decode(joinPath(frame.path, name));
    file.name = decode(name);
    file.size = status.st_size;
    file.lastModified = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 +
                                                       status.st_mtim.tv_nsec / 1000000);
    file.patternIndex = patternIndex;
    file.folderDescriptor = frame.folder.get();
    file.nativeName = name;
    m_listener.fileMatched(file);
}

void DriveWalker::leaveAll() {
    for (std::size_t i = 0; i < m_depth; ++i)
        m_frames[i].folder.reset();
    m_depth = 0;
}
