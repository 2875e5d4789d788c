#pragma once

#include <sys/types.h>

#include <string_view>
#include <vector>

#include "fs/FileDescriptor.h"
#include "shredding/DirectIo.h"
#include "shredding/OverwritePass.h"
#include "shredding/ReadBack.h"

// Writes overwrite passes over the regions of one file opened for writing. Where the file
// system takes direct writes, the block-aligned body of each region goes past the page cache, as
// GNU shred's passes do: fifteen passes would otherwise copy the file through the cache fifteen
// times and push the user's cached data out of memory for nothing. What the alignment leaves
// (a region's ragged ends, a file shorter than a block) goes through the cache. A file system
// that refuses direct writes gets every byte through the cache. The caller flushes after each
// pass, as it would without this.
class PassWriter {
  public:
    // fd: the file, open for writing; it must outlive the writer.
    explicit PassWriter(int fd);

    // One pass of the kind over the regions; false when a write failed.
    bool write(PassKind kind, const std::vector<FileRegion>& regions);
    // Whether the last pass went past the page cache (for tests and benchmarks).
    bool wentDirect() const { return m_wentDirect; }

  private:
    bool writeThroughCache(const OverwritePass& pass, off_t first, off_t end);
    // Answers false when a write failed; stops early, leaving *done short of end, when the file
    // system refused a direct write.
    bool writeDirect(const OverwritePass& pass, off_t first, off_t end, off_t* done);
    // bodyBytes: the largest block-aligned body of the regions, which sizes the buffer.
    bool openDirect(std::size_t bodyBytes);

    int m_fd;
    FileDescriptor m_direct;
    DirectIo::AlignedBuffer m_buffer;
    bool m_directRefused = false;
    bool m_wentDirect = false;
};
