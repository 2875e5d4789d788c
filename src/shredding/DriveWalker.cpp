#include "shredding/DriveWalker.h"

#include <sys/stat.h>

#include <cerrno>

#include "fs/NativePath.h"
#include "patterns/PatternList.h"

namespace {

QString decode(std::string_view bytes) {
    return NativePath::toText(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace

QString WalkPosition::path() const {
    return decode(m_file.empty() ? std::string(m_folder) : NativePath::join(m_folder, m_file));
}

DriveWalker::DriveWalker(const QStringList& driveRoots, const PatternList& patterns,
                         DriveWalkListener& listener)
    : m_roots(driveRoots),
      m_patterns(patterns),
      m_listener(listener),
      m_folderWalk(*this, FolderWalk::Entries::FilesAndLinks, FolderWalk::TopEntries::LeftOut) {}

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
    // below it is reached through a link. What could be listed of a root is still walked.
    m_folderWalk.walk(rootPath, *this);
}

void DriveWalker::subfolderAhead(const WalkFolder& parent, std::string_view name) {
    if (parent.depth == 0)
        m_listener.yieldPoint(WalkPosition(NativePath::join(parent.path, name), {}));
}

void DriveWalker::folderOpened(const WalkFolder& folder) {
    if (folder.depth > 0)
        m_listener.folderEntered(WalkPosition(folder.path, {}));
}

void DriveWalker::entriesAhead(const WalkFolder& folder) {
    m_folderCounted = !folder.listedInFull;
    m_listener.yieldPoint(WalkPosition(folder.path, {}));
}

void DriveWalker::entry(const WalkFolder& folder, std::string_view name) {
    m_listener.yieldPoint(WalkPosition(folder.path, name));
}

int DriveWalker::tag(std::string_view name) const {
    thread_local FoldedText folded;
    return m_patterns.firstMatchNative(name, folded);
}

void DriveWalker::sieved(const WalkFolder& folder, std::string_view name,
                         const SievedEntry& entry) {
    if (entry.error != 0) {
        // Gone since the folder was listed, or the folder lets its names be read but not
        // its files be reached.
        if (entry.error != ENOENT && !m_folderCounted) {
            m_folderCounted = true;
            ++m_unreadableFolders;
        }
        return;
    }
    const struct stat& status = entry.status;
    MatchedFile file;
    file.path = decode(NativePath::join(folder.path, name));
    file.name = decode(name);
    file.size = status.st_size;
    file.lastModified = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 +
                                                       status.st_mtim.tv_nsec / 1000000);
    file.patternIndex = entry.tag;
    file.identity = {status.st_dev, status.st_ino};
    file.folderDescriptor = folder.fd;
    file.nativeFolder = folder.path;
    file.nativeName = name;
    m_listener.fileMatched(file);
}
