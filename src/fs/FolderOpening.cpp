#include "fs/FolderOpening.h"

// The kernel's statx structure carries the mount id, which the C library's copy leaves out, so
// this file talks to the kernel directly and keeps away from <sys/stat.h>.
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <linux/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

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

// Resolves path below fd on fd's mount, following no link: another mount, an automount point
// and a link on the way all fail (EXDEV, ELOOP) instead of being entered.
int openat2Beneath(int fd, const char* path, std::uint64_t flags) {
    open_how how{};
    how.flags = flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    return int(syscall(SYS_openat2, fd, path, &how, sizeof how));
}

Outcome outcomeOf(int fd, FileDescriptor& folder) {
    if (fd < 0)
        return isGoneOrNoFolder(errno) || errno == EXDEV ? Outcome::Skipped : Outcome::Failed;
    folder.reset(fd);
    return Outcome::Opened;
}

// 1: the kernel resolves paths beneath a folder; 0: it does not (too old, or a sandbox that
// refuses the call); -1: not yet known.
std::atomic<int> g_beneath{-1};

bool probeBeneath() {
    const int fd = openat2Beneath(AT_FDCWD, ".", O_PATH);
    const bool works = fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != EINVAL &&
                                   errno != E2BIG && errno != EOPNOTSUPP);
    if (fd >= 0)
        close(fd);
    return works;
}

Outcome openSubfolderInSteps(int parentFd, const char* name, MountId mount,
                             FileDescriptor& folder) {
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

}  // namespace

bool mountOf(int folderFd, MountId& mount) {
    struct statx result {};
    if (!statxAt(folderFd, "", AT_EMPTY_PATH, result))
        return false;
    mount = mountIdOf(result);
    return true;
}

bool canOpenBeneath() {
    int known = g_beneath.load(std::memory_order_relaxed);
    if (known < 0) {
        known = probeBeneath() ? 1 : 0;
        g_beneath.store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

Outcome openSubfolder(int parentFd, const char* name, MountId mount, FileDescriptor& folder) {
    if (!canOpenBeneath())
        return openSubfolderInSteps(parentFd, name, mount, folder);
    return outcomeOf(openat2Beneath(parentFd, name, O_RDONLY), folder);
}

Outcome openBeneath(int topFd, std::string_view relativePath, FileDescriptor& folder) {
    // A path the kernel would find too long is resolved a part at a time, each part beneath
    // the folder the part before it reached.
    constexpr std::size_t kPart = PATH_MAX / 2;
    FileDescriptor step;
    int from = topFd;
    while (relativePath.size() >= kPart) {
        const std::size_t slash = relativePath.rfind('/', kPart);
        if (slash == std::string_view::npos || slash == 0)
            return Outcome::Failed;  // a single name longer than a file system allows
        const std::string part(relativePath.substr(0, slash));
        const int next = openat2Beneath(from, part.c_str(), O_PATH);
        if (next < 0)
            return isGoneOrNoFolder(errno) || errno == EXDEV ? Outcome::Skipped : Outcome::Failed;
        step.reset(next);
        from = next;
        relativePath.remove_prefix(slash + 1);
    }
    const std::string last(relativePath);
    return outcomeOf(openat2Beneath(from, last.c_str(), O_RDONLY), folder);
}

}  // namespace FolderOpening
