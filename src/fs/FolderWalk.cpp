#include "fs/FolderWalk.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

#include "fs/NativePath.h"

namespace {

// Every level of a walk keeps its folder open; stay well inside the process's allowance.
std::size_t depthAllowance() {
    rlimit limit{};
    rlim_t descriptors = 1024;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        descriptors = limit.rlim_cur;
    return std::clamp<std::size_t>(descriptors / 2, 16, 4096);
}

}  // namespace

FolderWalk::FolderWalk(Entries entries, TopEntries topEntries)
    : m_entries(entries), m_topEntries(topEntries), m_maxDepth(depthAllowance()) {}

bool FolderWalk::walk(const std::string& folderPath, FolderWalkVisitor& visitor) {
    const FileDescriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid()) {
        if (errno != ENOENT && errno != ENOTDIR)
            visitor.folderUnreadable(folderPath);
        return false;
    }
    return walk(folder.get(), folderPath, visitor);
}

bool FolderWalk::walk(int folderFd, std::string_view folderPath, FolderWalkVisitor& visitor) {
    m_visitor = &visitor;
    m_complete = true;
    if (!FolderOpening::mountOf(folderFd, m_mount)) {
        unreadable(folderPath);
        return false;
    }
    if (m_frames.empty())
        m_frames.emplace_back();
    Frame& top = m_frames[0];
    top.folder.reset();
    top.path.assign(folderPath);
    top.name = {};
    top.view = WalkFolder{folderFd, top.path, 0, true};
    top.nextFolder = 0;
    m_depth = 1;
    list(top);

    for (;;) {
        Frame& frame = m_frames[m_depth - 1];
        if (frame.nextFolder < frame.listing.folderCount()) {
            const std::string_view name = frame.listing.folder(frame.nextFolder++);
            if (m_visitor->stopRequested())
                continue;
            m_visitor->subfolderAhead(frame.view, name);
            if (!m_visitor->stopRequested())
                enter(frame, name);
            continue;
        }
        if (m_depth > 1 || m_topEntries == TopEntries::Visited) {
            m_visitor->entriesAhead(frame.view);
            for (std::size_t i = 0; i < frame.listing.entryCount(); ++i)
                m_visitor->entry(frame.view, frame.listing.entry(i));
        }
        if (m_depth == 1)
            break;
        leave();
    }
    m_visitor = nullptr;
    return m_complete;
}

void FolderWalk::list(Frame& frame) {
    m_visitor->folderOpened(frame.view);
    // A listing cut short still has what it holds walked.
    if (!frame.listing.read(frame.view.fd, m_readBuffer, m_entries)) {
        frame.view.listedInFull = false;
        unreadable(frame.path);
    }
}

void FolderWalk::enter(const Frame& parent, std::string_view name) {
    if (m_depth > m_maxDepth) {
        unreadable(NativePath::join(parent.path, name));
        return;
    }
    FileDescriptor opened;
    switch (FolderOpening::openSubfolder(parent.view.fd, name.data(), m_mount, opened)) {
        case FolderOpening::Outcome::Opened:
            break;
        case FolderOpening::Outcome::Skipped:
            return;
        case FolderOpening::Outcome::Failed:
            unreadable(NativePath::join(parent.path, name));
            return;
    }
    // A deque keeps its elements in place when it grows, so parent stays valid.
    std::string path = NativePath::join(parent.path, name);
    if (m_frames.size() <= m_depth)
        m_frames.emplace_back();
    Frame& frame = m_frames[m_depth];
    frame.folder = std::move(opened);
    frame.path = std::move(path);
    frame.name = name;
    frame.view = WalkFolder{frame.folder.get(), frame.path, m_depth, true};
    frame.nextFolder = 0;
    ++m_depth;
    list(frame);
}

void FolderWalk::leave() {
    Frame& frame = m_frames[m_depth - 1];
    frame.folder.reset();
    --m_depth;
    m_visitor->folderDone(m_frames[m_depth - 1].view, frame.name);
}

void FolderWalk::unreadable(std::string_view path) {
    m_complete = false;
    m_visitor->folderUnreadable(path);
}
