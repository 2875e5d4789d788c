#pragma once

#include <sys/stat.h>

#include <QString>
#include <cstdint>

class StorageProbe;

// Why writing over a file where it lies may leave older copies of its data elsewhere.
enum class Doubt : std::uint16_t {
    CopyOnWrite = 1 << 0,      // btrfs, ZFS, bcachefs write every change to new blocks
    SharedExtents = 1 << 1,    // blocks shared with a reflinked copy or a snapshot
    RemappingDevice = 1 << 2,  // an SSD or flash device writes to new cells, not the old ones
    RamBacked = 1 << 3,        // tmpfs or ramfs: the data is in memory, perhaps in swap
    NetworkShare = 1 << 4,     // NFS, CIFS, SMB, FUSE: another system stores the data
    DataJournal = 1 << 5,      // ext3/ext4 with data=journal: the journal holds copies
    LogStructured = 1 << 6,    // f2fs appends every write to its log
    Overlay = 1 << 7,          // overlay: the first write copies the file up from a lower layer
};

// Whether overwriting an open file in place reaches the blocks that held its data, assessed
// before the first pass (a pass on a copy-on-write file system unshares the blocks it writes).
struct OverwriteReach {
    std::uint16_t doubts = 0;
    QString fileSystem;    // the name of the file system the doubts are about
    bool discard = false;  // the remapping device accepts discard of freed blocks

    bool plain() const { return doubts == 0; }
    bool has(Doubt doubt) const { return doubts & std::uint16_t(doubt); }

    static OverwriteReach of(int fd, const struct stat& status, const StorageProbe& probe);
};
