#include "shredding/ReadBack.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "shredding/DirectIo.h"

namespace {

using DirectIo::kAlignment;
constexpr std::size_t kBufferSize = 4 << 20;

enum class Comparison { Same, Differs, ReadFailed, DirectRefused };

Comparison compare(int fd, const std::vector<FileRegion>& regions, const OverwritePass& pass,
                   char* buffer) {
    for (const auto& [first, end] : regions) {
        for (off_t offset = first - first % kAlignment; offset < end;) {
            ssize_t got;
            do
                got = pread(fd, buffer, kBufferSize, offset);
            while (got < 0 && errno == EINTR);
            if (got < 0)
                return errno == EINVAL ? Comparison::DirectRefused : Comparison::ReadFailed;
            if (got == 0)
                return Comparison::Differs;  // shorter than what was written
            // Only the bytes of the region count; the aligned read may start before it.
            for (off_t at = std::max(offset, first); at < std::min(end, offset + got);) {
                const std::string_view expected = pass.bytesFrom(at);
                const auto length =
                    std::min<off_t>({off_t(expected.size()), end - at, offset + got - at});
                if (std::memcmp(buffer + (at - offset), expected.data(), std::size_t(length)) != 0)
                    return Comparison::Differs;
                at += length;
            }
            offset += got;
        }
    }
    return Comparison::Same;
}

Verification verdict(Comparison comparison, bool direct) {
    switch (comparison) {
        case Comparison::Same:
            return direct ? Verification::Verified : Verification::VerifiedThroughCache;
        case Comparison::Differs:
            return Verification::Differs;
        case Comparison::ReadFailed:
        case Comparison::DirectRefused:
            break;
    }
    return Verification::Unreadable;
}

}  // namespace

Verification readBack(int writtenFd, const std::vector<FileRegion>& regions, PassKind lastPass) {
    const DirectIo::AlignedBuffer buffer(kBufferSize);
    if (!buffer.isValid())
        return Verification::Unreadable;
    const OverwritePass& pass = OverwritePass::of(lastPass);

    const FileDescriptor direct = DirectIo::reopen(writtenFd, O_RDONLY | O_DIRECT);
    if (direct.isValid()) {
        const Comparison comparison = compare(direct.get(), regions, pass, buffer.data());
        if (comparison != Comparison::DirectRefused)
            return verdict(comparison, true);
    } else if (errno != EINVAL) {
        return Verification::Unreadable;
    }
    // Direct reads refused (tmpfs, some FUSE file systems): the pages were flushed, so they
    // can be dropped and read again from what lies below, as far as the file system lets.
    const FileDescriptor cached = DirectIo::reopen(writtenFd, O_RDONLY);
    if (!cached.isValid())
        return Verification::Unreadable;
    posix_fadvise(cached.get(), 0, 0, POSIX_FADV_DONTNEED);
    return verdict(compare(cached.get(), regions, pass, buffer.data()), false);
}
