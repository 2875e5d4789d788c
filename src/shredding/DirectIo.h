#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "fs/FileDescriptor.h"

// What reading and writing past the page cache (O_DIRECT) needs: buffers, offsets and lengths
// aligned to the device's logical block, and a descriptor of its own for the very file.
namespace DirectIo {

// Covers every common logical block size (512 and 4096 bytes).
constexpr off_t kAlignment = 4096;

// A buffer of the given size aligned for direct I/O; empty when no memory could be had.
class AlignedBuffer {
  public:
    AlignedBuffer() = default;
    explicit AlignedBuffer(std::size_t size);
    char* data() const { return m_memory.get(); }
    std::size_t size() const { return m_size; }
    bool isValid() const { return m_memory != nullptr; }

  private:
    struct FreeDeleter {
        void operator()(char* memory) const { std::free(memory); }
    };
    std::unique_ptr<char, FreeDeleter> m_memory;
    std::size_t m_size = 0;
};

// The file open behind fd, opened anew with the flags (O_RDONLY, O_WRONLY, with O_DIRECT or
// without) through /proc/self/fd, so that it is that very file whatever its name leads to now.
// Invalid, with errno set, when it cannot be opened or is not the same file.
FileDescriptor reopen(int fd, int flags);

}  // namespace DirectIo
