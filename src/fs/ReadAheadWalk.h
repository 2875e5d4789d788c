#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "fs/FolderWalk.h"

// Picks, on the worker threads of a ReadAheadWalk and many at a time, the entries whose
// status the visitor wants: their status is read where they are found, once each.
class EntrySieve {
  public:
    virtual ~EntrySieve() = default;
    // A tag of 0 or more for an entry worth a look, -1 for one passed over. Called from several
    // threads at once: it must touch nothing it shares without care.
    virtual int tag(std::string_view name) const = 0;
};

// What the walk saw of an entry its sieve picked.
struct SievedEntry {
    int tag = -1;
    int error = 0;          // 0, or why its status could not be read (errno)
    struct stat status {};  // the entry itself, never a link's target
};

// Sees a folder tree through a ReadAheadWalk: everything a FolderWalkVisitor sees, in the same
// order, and after each entry the sieve picked, what the walk saw of it.
class SievedWalkVisitor : public FolderWalkVisitor {
  public:
    // Right after entry() for an entry the sieve tagged. folder.fd is open for the call.
    virtual void sieved(const WalkFolder& folder, std::string_view name,
                        const SievedEntry& entry) = 0;
};

// The walk of a FolderWalk, with the opening, listing and sieving of the folders done ahead
// on the machine's cores; the visitor hears of everything on the calling thread, in exactly
// the order, with exactly the folders and entries, a FolderWalk gives.
//
// The same safety: every folder is reached beneath the top folder's descriptor, on its mount,
// without following any link (the kernel resolves its path with a mount crossing and a link
// both refused, FolderOpening::openBeneath); the same rules for folders that cannot be opened
// or read, for folders too deep, and for the visitor's stop, which is honoured at the same
// points: read-ahead that the stop makes useless is thrown away unseen. Folders are read
// ahead in the order the visitor will need them, and only so far: a slow visitor holds the
// workers back rather than letting what they read pile up. A folder's descriptor reaches the
// visitor only where the sieve picked an entry of it (WalkFolder::fd is -1 elsewhere); it is
// the descriptor the entry was looked at through, or, where too many are held already, the
// same folder opened again (a folder that is no longer the same one then has no entries
// sieved).
//
// Where the kernel cannot resolve paths that way, or only one core is there, the walk is a
// FolderWalk on the calling thread that sieves each entry itself. A folder read ahead is looked
// at once more when its turn comes (one stat by its path): one that is gone, or is no longer
// the folder read (swapped for a link, a file or another folder), is read again then, as the
// walk on the calling thread would find it. A change inside a folder after it was read ahead
// is seen as if it had come just after the walk had passed.
class ReadAheadWalk {
  public:
    using Entries = FolderWalk::Entries;
    using TopEntries = FolderWalk::TopEntries;

    ReadAheadWalk(const EntrySieve& sieve, Entries entries = Entries::AllButFolders,
                  TopEntries topEntries = TopEntries::Visited);

    // As FolderWalk::walk.
    bool walk(const std::string& folderPath, SievedWalkVisitor& visitor);

    void setMaximumDepth(std::size_t depth);
    // How many threads read ahead; 0 (the default) for as many as a walk was measured to gain
    // from (two, fewer where the process may run on fewer cores), 1 for the FolderWalk on the
    // calling thread.
    void setWorkers(unsigned workers) { m_workers = workers; }

  private:
    bool walkAhead(int folderFd, std::string_view folderPath, SievedWalkVisitor& visitor,
                   unsigned workers);
    bool walkInPlace(int folderFd, std::string_view folderPath, SievedWalkVisitor& visitor);

    const EntrySieve& m_sieve;
    Entries m_entries;
    TopEntries m_topEntries;
    FolderWalk m_folderWalk;
    std::size_t m_maxDepth;
    unsigned m_workers = 0;
};
