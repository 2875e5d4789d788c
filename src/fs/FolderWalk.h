#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fs/FileDescriptor.h"
#include "fs/FolderListing.h"
#include "fs/FolderOpening.h"

// An open folder of a walk as its visitor sees it. Paths and names are the file system's bytes;
// everything here is valid only during the call.
struct WalkFolder {
    // The open folder: reach what is in it relative to this (a ReadAheadWalk holds it open
    // only for a folder with sieved entries, and gives -1 for the others).
    int fd = -1;
    std::string_view path;  // its path, the top folder's as the caller gave it
    std::size_t depth = 0;  // 0 for the top folder, 1 for its subfolders, ...
    // False once listing the folder broke off part way (what was listed is still visited).
    bool listedInFull = true;
};

// Sees a folder tree as a FolderWalk goes through it.
class FolderWalkVisitor {
  public:
    virtual ~FolderWalkVisitor() = default;

    // Asked before each subfolder is entered, and once more after subfolderAhead: once true, no
    // further folder is entered. The folders already entered still have their entries visited.
    virtual bool stopRequested() const { return false; }
    // The next subfolder of parent is about to be opened (nothing is known of it yet).
    virtual void subfolderAhead(const WalkFolder& parent, std::string_view name) {
        (void)parent;
        (void)name;
    }
    // A folder of the tree has been opened (the top folder included), before it is listed.
    virtual void folderOpened(const WalkFolder& folder) { (void)folder; }
    // The trees of the folder's subfolders are done; its own entries come next.
    virtual void entriesAhead(const WalkFolder& folder) { (void)folder; }
    // An entry that is not a folder, in the folder that holds it: a file or a symbolic link
    // (never followed), and with FolderWalk::Entries::AllButFolders also a device, a pipe, a
    // socket or an entry that could not be looked at. The name is NUL-terminated.
    virtual void entry(const WalkFolder& folder, std::string_view name) = 0;
    // A subfolder whose whole tree has been visited and whose descriptor is closed again; not
    // called for the top folder.
    virtual void folderDone(const WalkFolder& parent, std::string_view name) {
        (void)parent;
        (void)name;
    }
    // A folder of the tree left out, or visited only in part: it could not be opened (another
    // user's private folder, say) or read to its end, or lies deeper than the process can hold
    // open. The walk goes on with its siblings and the rest of the tree. A folder that is gone
    // or is no folder of this mount any more when its turn comes is not one of them.
    virtual void folderUnreadable(std::string_view path) { (void)path; }
};

// The one walk through a folder tree that every user of the program's folders goes through
// (the search of the drives, the sweeps, the trash cans, the delete list).
//
// Safety first: every folder below the top is opened relative to its parent's descriptor,
// without following a symbolic link and without entering another mount (FolderOpening); a link
// is an entry like a file, never a way out of the tree. Depth first without recursion, so that
// a deep tree cannot exhaust the stack; folders deeper than the process can hold open (one
// descriptor is open per level) are left out and reported. A folder that cannot be opened or
// read is left out or visited in part, the visitor hears of it, and the walk goes on with the
// rest. The visitor's stop is honoured before each folder is entered.
//
// Order: the trees of a folder's subfolders, in the order the file system lists them, before
// the folder's own entries, in listing order, so a deeper folder is done before the folder
// above it. Listing buffers are kept from walk to walk, so that a walk allocates next to
// nothing once they have grown.
class FolderWalk {
  public:
    // What a folder's entries are: what a search looks at, or everything a removal must remove.
    using Entries = FolderListing::Entries;
    // Whether the top folder's own entries are visited, or only the trees below it.
    enum class TopEntries { Visited, LeftOut };

    explicit FolderWalk(Entries entries = Entries::AllButFolders,
                        TopEntries topEntries = TopEntries::Visited);

    // Walks the tree below an open folder (the descriptor stays the caller's) on the folder's
    // mount. False when anything was left out.
    bool walk(int folderFd, std::string_view folderPath, FolderWalkVisitor& visitor);
    // The same for a folder named by its path. The path is opened as named (a link there is the
    // caller's choice); nothing below it is reached through a link. False when it is no folder or
    // cannot be opened (the visitor hears of a folder that is there but cannot be opened).
    bool walk(const std::string& folderPath, FolderWalkVisitor& visitor);

    // Folders deeper than this below the top count as unreadable. The default stays well inside
    // the process's allowance of open descriptors.
    void setMaximumDepth(std::size_t depth) { m_maxDepth = depth; }
    std::size_t maximumDepth() const { return m_maxDepth; }

  private:
    struct Frame {
        FileDescriptor folder;  // empty for the top folder, which is the caller's
        WalkFolder view;
        std::string path;
        std::string_view name;  // in the parent's listing
        FolderListing listing;
        std::size_t nextFolder = 0;
    };

    void list(Frame& frame);
    void enter(const Frame& parent, std::string_view name);
    void leave();
    void unreadable(std::string_view path);

    Entries m_entries;
    TopEntries m_topEntries;
    std::size_t m_maxDepth;
    FolderWalkVisitor* m_visitor = nullptr;
    FolderOpening::MountId m_mount = 0;
    bool m_complete = true;
    std::deque<Frame> m_frames;  // frames from 0 to m_depth - 1 are open
    std::size_t m_depth = 0;
    std::vector<char> m_readBuffer;
};
