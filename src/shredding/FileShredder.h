#pragma once

#include <sys/stat.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "shredding/ListedFile.h"
#include "shredding/OverwritePass.h"
#include "shredding/OverwriteReach.h"
#include "shredding/ReadBack.h"

class StatusReport;
class StorageProbe;

// Sees a shred as it goes. The window uses the passes to process its events; tests use them to
// look at the file between passes.
class ShredObserver {
  public:
    virtual ~ShredObserver() = default;
    // Pass number (1 to 15) of the given kind has been written over the file and flushed to the
    // device (synced is false when the write or the flush failed). The file is still open and
    // still has its own name.
    virtual void passDone(int pass, PassKind kind, bool synced) = 0;
    // The name has been changed to the temporary one, in the same folder. Called from inside
    // the removal step (see runLongStep).
    virtual void renamed(const QString& temporaryName) { (void)temporaryName; }
    // Runs one step whose time grows with the file and answers what it answered: a pass
    // (writing bytes bytes and flushing them), reading them back after the last pass when
    // verification is on, or removing the name of a file of bytes bytes
    // (freeing a large file's blocks and flushing its folder). Over a large file such a step
    // takes from a fraction of a second to seconds; the window's observers serve the window
    // meanwhile.
    virtual bool runLongStep(std::int64_t bytes, const std::function<bool()>& step) {
        (void)bytes;
        return step();
    }
};

// Why something at a path was not destroyed. Only a hard-linked file loses the name it was
// listed under; everything else stays where it is, as it is.
enum class KeptReason {
    None,                // destroyed, nothing was there, or a link that was removed
    SymbolicLink,        // a link that could not be removed; what it points to was never opened
    HardLinked,          // other names still lead to the content: only this name was removed
    NotRegularFile,      // a device, a pipe or a socket
    FolderNotEmpty,      // a folder is removed only when empty
    ReadOnlyFileSystem,  // the content cannot be written
    Immutable,           // immutable or append-only
    NoRightToWrite,      // another user's file
    RunningProgram,      // a program being run
    NotWritable,         // could not be opened for writing for another reason
    WriteFailed,         // a pass could not be written or flushed to the end
    NotAsListed,         // no longer the file that was listed there: left alone
    Unreachable,         // its folder could not be reached as it was listed: left alone
};

// What became of a path.
struct ShredResult {
    bool overwritten = false;  // all fifteen passes written and flushed
    bool removed = false;      // the name is gone from its folder
    KeptReason kept = KeptReason::None;
    OverwriteReach reach;  // of an overwritten file: where older copies may have survived
    Verification verification = Verification::NotAsked;
    bool missing = false;       // nothing was there
    bool symbolicLink = false;  // a symbolic link: at most the link itself was removed
};

// Destroys single files: fifteen passes of digit text over the file's whole length, each
// flushed to the device, then a random name in the file's own folder, then the delete.
//
// Every call counts one deleted file first, whatever follows. A path that does not exist is
// left alone and said to be missing. Only a regular file with a single link is overwritten, and
// its name is removed only once every pass has been written and flushed: a file that could not be
// overwritten (another user's, an immutable one, one on a read-only file system) stays where it
// is, under its own name. A symbolic link is removed itself (its target is never opened); of a
// file with further hard links only this name is removed, since overwriting would destroy what
// the other names hold. A device, a pipe or a socket is left as it is. The user's own read-only
// file is made writable for the passes and gets its mode back after them. A folder is removed
// only when it is empty. A file that cannot be removed after its rename gets its own name back.
// Whatever keeps its content on disk says why in the result, for the user to be told.
//
// No symbolic link is followed on the way to a file: a listed file is reached by its folder's
// link-free path and destroyed only while it is still the file that was listed.
//
// Before the passes, the storage under the file is assessed (see OverwriteReach), so that the
// result can say whether overwriting in place reached the data. With verification on, the file
// is read back from the device after the last pass and compared with it.
class FileShredder {
  public:
    explicit FileShredder(StatusReport& status, ShredObserver* observer = nullptr);

    void setVerification(bool readBack) { m_readBack = readBack; }
    // Replaces the kernel as the source of what the storage is.
    void setStorageProbe(const StorageProbe& probe) { m_probe = &probe; }

    // The path as it is now (see ListedFile::atPath).
    ShredResult shred(const QString& path);
    // A file listed earlier: left alone unless it is still the file that was listed.
    ShredResult shredListed(const ListedFile& file);
    // The entry name of a folder the caller holds open (a walk's), so that nothing swapped into
    // the path meanwhile can redirect the overwrite; with an identity, only while the entry is
    // still that file.
    ShredResult shredAt(int folderFd, const std::string& name);
    ShredResult shredAt(int folderFd, const std::string& name, const FileIdentity& listed);

  private:
    ShredResult destroy(int folderFd, const char* name, const FileIdentity* listed);
    KeptReason overwrite(int folderFd, const char* name, const struct stat& seen,
                         ShredResult& result);
    bool removeName(int folderFd, const char* name, const FileIdentity& seen);

    StatusReport& m_status;
    ShredObserver* m_observer;
    const StorageProbe* m_probe;
    bool m_readBack = false;
};

// Destroys the file at path as above.
void ShredFile(const QString& path, StatusReport& status);
