#pragma once

#include <string>
#include <string_view>

// Sees a folder tree as visitFolderTree goes through it. Paths are the file system's bytes.
class FolderTreeVisitor {
  public:
    virtual ~FolderTreeVisitor() = default;
    // A folder of the tree has been opened (the top folder included), before it is listed.
    virtual void folderOpened(int folderFd) { (void)folderFd; }
    // An entry that is not a folder: a file, a symbolic link (never followed), a device...
    // folderFd is the open folder that holds it.
    virtual void entry(int folderFd, std::string_view folderPath, std::string_view name) = 0;
    // A subfolder whose whole tree has been visited and whose descriptor is closed again; not
    // called for the top folder.
    virtual void folderDone(int parentFd, std::string_view parentPath, std::string_view name) {
        (void)parentFd;
        (void)parentPath;
        (void)name;
    }
    // A folder of the tree left out, or visited only in part: it could not be opened (another
    // user's private folder, say) or read to its end, or lies deeper than the process can hold
    // open. The walk goes on with its siblings and the rest of the tree. A folder that is gone
    // or is no folder of this mount any more when its turn comes is not one of them.
    virtual void folderUnreadable(std::string_view path) { (void)path; }
};

// Visits the tree below an open folder depth first: the trees of its subfolders, in the order
// the file system lists them, before its own entries, in listing order, so a deeper folder
// is done before the folder above it. Subfolders are opened relative to their parent without
// following a symbolic link and without entering another mount; a link is an entry like a
// file. A folder that cannot be opened or read, or lies deeper than the process can hold
// open, is left out (what could be listed of it is visited), the visitor hears of it, and the
// walk goes on with the rest. False when anything was left out.
bool visitFolderTree(int folderFd, const std::string& folderPath, FolderTreeVisitor& visitor);

// The same for a folder named by its path. The path is opened as named (a link there is the
// caller's choice); nothing below it is reached through a link. False when it is no folder or
// cannot be opened (the visitor hears of a folder that is there but cannot be opened).
bool visitFolderTree(const std::string& folderPath, FolderTreeVisitor& visitor);

// Gives the user read, write and search rights on an open folder the user owns that lacks
// them (a folder made read-only), so that what is in it can be removed.
void makeFolderChangeable(int folderFd);
