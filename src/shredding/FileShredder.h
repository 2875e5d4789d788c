#pragma once

#include <sys/stat.h>

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fs/FileDescriptor.h"
#include "shredding/ListedFile.h"
#include "shredding/OverwritePass.h"
#include "shredding/OverwriteReach.h"
#include "shredding/ReadBack.h"
#include "shredding/StorageProbe.h"

class StatusReport;

// Sees a shred as it goes. The window uses the passes to process its events; tests use them to
// look at the file between passes.
class ShredObserver {
  public:
    virtual ~ShredObserver() = default;
    // Pass number (1 to 15) of the given kind has been written over the file and flushed to the
    // device (synced is false when the write or the flush failed). The file is still open and
    // still has its own name.
    virtual void passDone(int pass, PassKind kind, bool synced) = 0;
    // The name has been changed to the temporary one, in the same folder; the name under it
    // is removed once the folder has been flushed.
    virtual void renamed(const QString& temporaryName) { (void)temporaryName; }
    // Runs one step whose time grows with the file and answers what it answered: a pass
    // (writing bytes bytes and flushing them), reading them back after the last pass when
    // verification is on, or removing the names of files of bytes bytes in all (freeing a large
    // file's blocks and flushing their folder). Over a large file such a step takes from a fraction
    // of a second to seconds; the window's observers serve the window meanwhile.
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
// A series of files (a list, a walk's matches) shares the flushes of their folder: each file's
// passes are written and flushed as it comes and it gets its temporary name at once, but the
// folder is flushed, the temporary names removed and the folder flushed again only once for a
// batch of files in that folder. A file's result is handed on only after that, so that nothing
// is said to be gone whose removal has not reached the disk; when a flush fails, every file of
// the batch is said to keep its name. A hard-linked file's name finishes its batch at once, so
// that its last other name, when it comes, is overwritten; a folder is removed only after the
// batch before it.
//
// Before the passes, the storage under the file is assessed (see OverwriteReach), so that the
// result can say whether overwriting in place reached the data. With verification on, the file
// is read back from the device after the last pass and compared with it.
class FileShredder {
  public:
    explicit FileShredder(StatusReport& status, ShredObserver* observer = nullptr);
    // Gets a shred's result once it is final.
    using Done = std::function<void(const ShredResult&)>;

    // Finishes the batch under way first (see finishBatch).
    ~FileShredder();
    FileShredder(const FileShredder&) = delete;
    FileShredder& operator=(const FileShredder&) = delete;

    void setVerification(bool readBack) { m_readBack = readBack; }
    // Replaces the kernel as the source of what the storage is.
    void setStorageProbe(const StorageProbe& probe) { m_storage.setProbe(probe); }
    // Replaces fsync as the flush of a folder (a test's failing device); answers whether the
    // folder's changes reached the disk.
    void setFolderFlush(std::function<bool(int folderFd)> flush) {
        m_flushFolder = std::move(flush);
    }
    // How long a batch may gather files before it is finished (a quarter of a second): a test
    // that counts on whole batches on a loaded machine gives it longer.
    void setBatchAge(std::chrono::steady_clock::duration age) { m_batchAge = age; }

    // One file, finished before the call returns. The path as it is now (see
    // ListedFile::atPath).
    ShredResult shred(const QString& path);
    // A file listed earlier: left alone unless it is still the file that was listed.
    ShredResult shredListed(const ListedFile& file);
    // The entry name of a folder the caller holds open (a walk's), so that nothing swapped into
    // the path meanwhile can redirect the overwrite; with an identity, only while the entry is
    // still that file.
    ShredResult shredAt(int folderFd, const std::string& name);
    ShredResult shredAt(int folderFd, const std::string& name, const FileIdentity& listed);

    // One file of a series, as above: `done` gets its result once it is final, which may be
    // during a later call or in finishBatch; the results come in the order of the calls. The
    // caller of a series calls finishBatch at its end and before it stops early.
    void shredListed(const ListedFile& file, Done done);
    void shredAt(int folderFd, const std::string& name, const FileIdentity* listed, Done done);
    // Flushes the folder of the batch under way, removes the temporary names, flushes it again
    // and hands on every result still held back. Also done by itself when the next file lies
    // in another folder or is large, and when the batch has grown long or old.
    void finishBatch();

  private:
    // A shred's result until it is handed on; for a file renamed to its temporary name, what
    // removing that name when the batch is finished needs.
    struct HeldResult {
        ShredResult result;
        Done done;
        bool removing = false;
        std::string temporary;
        std::string name;  // to give back should the removal fail
        std::int64_t bytes = 0;
    };

    void destroy(int folderFd, const char* name, const FileIdentity* listed, HeldResult& held);
    KeptReason overwrite(int folderFd, const char* name, const struct stat& seen,
                         ShredResult& result);
    // Gives the entry its temporary name; false when that failed or the entry renamed was not
    // the one seen (it then has its name back).
    bool renameSeen(int folderFd, const char* name, const struct stat& seen, HeldResult& held);
    // Makes room for a file of the folder: a batch in another folder, or one that a large file's
    // passes would hold back for long, is finished first.
    void joinBatch(int folderFd, const struct stat& file);
    // Hands the result on, or holds it back behind the files before it and while its name is
    // to be removed.
    void hold(int folderFd, HeldResult held);
    // Flushes the folder, removes the temporary names of the files held and flushes it again.
    void removeNames(int folderFd, std::span<HeldResult> held);
    bool flushFolder(int folderFd);

    StatusReport& m_status;
    ShredObserver* m_observer;
    RememberingStorageProbe m_storage;  // forgets what it was told when a batch is finished
    bool m_readBack = false;
    std::function<bool(int)> m_flushFolder;

    // The batch under way: its folder and the results held back, in order.
    FileDescriptor m_batchFolder;
    FileIdentity m_batchFolderIdentity;
    std::vector<HeldResult> m_held;
    int m_removing = 0;
    std::chrono::steady_clock::time_point m_batchStarted;
    std::chrono::steady_clock::duration m_batchAge = std::chrono::milliseconds(250);
};

// Destroys the file at path as above.
void ShredFile(const QString& path, StatusReport& status);
