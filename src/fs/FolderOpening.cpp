#include "fs/FolderOpening.h"

// The kernel's statx structure carries the mount id, which the C library's copy leaves out, so
// this file talks to the kernel directly and keeps away from <sys/stat.h>.
#include <fcntl.h>
#include <linux/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace FolderOpening {

namespace {

bool statxAt(int fd, const char* name, int flags, struct statx& result) {
    const unsigned int mask = STATX_TYPE | STATX_MNT_ID;
    return syscall(SYS_statx, fd, name, flags | AT_STATX_DONT_SYNC, mask, &result) == 0;
}

MountId mountIdOf(const struct statx& result) {
    if (result.stx_mask & STATX_MNT_ID)
        return result.stx_mnt_id;
    // Kernels before 5.8: the device, marked so that it never equals a mount id.
    return (MountId(1) << 63) | (MountId(result.stx_dev_major) << 32) | result.stx_dev_minor;
}

bool isGoneOrNoFolder(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

}  // namespace

bool mountOf(int folderFd, MountId& mount) {
    struct statx result {};
    if (!statxAt(folderFd, "", AT_EMPTY_PATH, result))
        return false;
    mount = mountIdOf(result);
    return true;
}

Outcome openSubfolder(int parentFd, const char* name, MountId mount, FileDescriptor& folder) {
    struct statx entry {};
    if (!statxAt(parentFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, entry))
        return isGoneOrNoFolder(errno) ? Outcome::Skipped : Outcome::Failed;
    if ((entry.stx_mode & S_IFMT) != S_IFDIR || mountIdOf(entry) != mount)
        return Outcome::Skipped;

    FileDescriptor opened(openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.isValid())
        return isGoneOrNoFolder(errno) ? Outcome::Skipped : Outcome::Failed;
    MountId openedMount = 0;
    if (!mountOf(opened.get(), openedMount))
        return Outcome::Failed;
    if (openedMount != mount)
        return Outcome::Skipped;
    folder = std::move(opened);
    return Outcome::Opened;
}

}  // namespace FolderOpening
