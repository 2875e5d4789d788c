#include "fs/LinkFreePath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QList>
#include <cerrno>
#include <cstdint>

namespace LinkFreePath {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// -1 with errno ENOSYS when the kernel (or a sandbox's filter) does not offer openat2.
int openat2NoLinks(const char* path, int flags) {
    open_how how{};
    how.flags = std::uint64_t(flags);
    how.resolve = RESOLVE_NO_SYMLINKS;
    for (;;) {
        const long fd = syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how);
        if (fd >= 0)
            return int(fd);
        if (errno == EAGAIN || errno == EINTR)
            continue;  // a rename raced the lookup: the kernel asks to try again
        if (errno == EPERM)
            errno = ENOSYS;  // refused by a filter rather than by the file system
        return -1;
    }
}

// The same one component at a time; every folder on the way is opened as a path only, since
// passing through needs no right to read it.
FileDescriptor openComponentwise(const QByteArray& path, int flags) {
    FileDescriptor folder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const QList<QByteArray> components = path.split('/');
    qsizetype last = components.size() - 1;
    while (last > 0 && (components[last].isEmpty() || components[last] == "."))
        --last;
    for (qsizetype i = 0; i <= last && folder.isValid(); ++i) {
        const QByteArray& name = components[i];
        if (name.isEmpty() || name == ".")
            continue;
        const int componentFlags = i == last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC;
        folder.reset(openat(folder.get(), name.constData(), componentFlags | O_NOFOLLOW));
    }
    return folder;
}

FileDescriptor openNoLinks(const QByteArray& path, int flags) {
    FileDescriptor folder(openat2NoLinks(path.constData(), flags));
    if (folder.isValid() || errno != ENOSYS)
        return folder;
    return openComponentwise(path, flags);
}

}  // namespace

FileDescriptor openFolderByComponents(const QByteArray& path) {
    if (!path.startsWith('/')) {
        errno = EINVAL;
        return FileDescriptor();
    }
    FileDescriptor folder = openComponentwise(path, kFolderFlags);
    if (!folder.isValid() && errno == EACCES)
        folder = openComponentwise(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder;
}

FileDescriptor openFolder(const QByteArray& path) {
    if (!path.startsWith('/')) {
        errno = EINVAL;
        return FileDescriptor();
    }
    FileDescriptor folder = openNoLinks(path, kFolderFlags);
    if (!folder.isValid() && errno == EACCES)
        folder = openNoLinks(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder;
}

}  // namespace LinkFreePath
