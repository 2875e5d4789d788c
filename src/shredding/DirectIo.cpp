#include "shredding/DirectIo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace DirectIo {

AlignedBuffer::AlignedBuffer(std::size_t size) {
    void* memory = nullptr;
    if (posix_memalign(&memory, std::size_t(kAlignment), size) != 0)
        return;
    m_memory.reset(static_cast<char*>(memory));
    m_size = size;
}

FileDescriptor reopen(int fd, int flags) {
    struct stat original {};
    if (fstat(fd, &original) != 0)
        return FileDescriptor();
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    FileDescriptor file(open(self.c_str(), flags | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.isValid() && (fstat(file.get(), &opened) != 0 || opened.st_dev != original.st_dev ||
                           opened.st_ino != original.st_ino)) {
        file.reset();
        errno = ESTALE;
    }
    return file;
}

}  // namespace DirectIo
