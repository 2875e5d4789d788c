#pragma once

#include <sys/types.h>

#include <utility>
#include <vector>

#include "shredding/OverwritePass.h"

// A stretch of a file: [first byte, end).
using FileRegion = std::pair<off_t, off_t>;

// What reading a shredded file back found.
enum class Verification {
    NotAsked,
    Verified,              // read from the device, bypassing the page cache: as written
    VerifiedThroughCache,  // the file system refused direct reads; read after dropping the cache
    Differs,               // what was read back is not what the last pass wrote
    Unreadable,            // it could not be read back
};

// Reads the regions of an open file back after its last pass was flushed and compares them
// with that pass. The file is opened anew for reading (through /proc/self/fd, so it is the very
// file) with O_DIRECT and aligned buffers, so that the page cache cannot answer for the device.
Verification readBack(int writtenFd, const std::vector<FileRegion>& regions, PassKind lastPass);
