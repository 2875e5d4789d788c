#include "shredding/PassWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

using DirectIo::kAlignment;

// Large enough that the device streams, small enough to cost little memory.
constexpr std::size_t kDirectChunk = 4 << 20;

off_t alignUp(off_t offset) {
    return (offset + kAlignment - 1) / kAlignment * kAlignment;
}

off_t alignDown(off_t offset) {
    return offset / kAlignment * kAlignment;
}

// Writes all of bytes at offset; false on an error. errno tells why.
bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
        offset += written;
    }
    return true;
}

// The pass's bytes from offset on, length of them, into buffer.
void fill(char* buffer, const OverwritePass& pass, off_t offset, std::size_t length) {
    for (std::size_t copied = 0; copied < length;) {
        const std::string_view bytes = pass.bytesFrom(offset + off_t(copied));
        const std::size_t part = std::min(bytes.size(), length - copied);
        std::memcpy(buffer + copied, bytes.data(), part);
        copied += part;
    }
}

}  // namespace

PassWriter::PassWriter(int fd) : m_fd(fd) {}

bool PassWriter::write(PassKind kind, const std::vector<FileRegion>& regions) {
    const OverwritePass& pass = OverwritePass::of(kind);
    m_wentDirect = false;
    // No larger than the largest body: a small file's passes need no megabytes of buffer.
    off_t largestBody = 0;
    for (const auto& [first, end] : regions)
        largestBody = std::max(largestBody, alignDown(end) - alignUp(first));
    for (const auto& [first, end] : regions) {
        off_t body = alignUp(first);
        const off_t bodyEnd = alignDown(end);
        if (body >= bodyEnd || !openDirect(std::size_t(largestBody))) {
            if (!writeThroughCache(pass, first, end))
                return false;
            continue;
        }
        if (!writeThroughCache(pass, first, body))
            return false;
        off_t done = body;
        if (!writeDirect(pass, body, bodyEnd, &done))
            return false;
        if (!writeThroughCache(pass, done, end))
            return false;
    }
    return true;
}

bool PassWriter::writeThroughCache(const OverwritePass& pass, off_t first, off_t end) {
    for (off_t offset = first; offset < end;) {
        const std::string_view block = pass.bytesFrom(offset);
        const auto length = std::min<off_t>(off_t(block.size()), end - offset);
        if (!writeAll(m_fd, block.substr(0, std::size_t(length)), offset))
            return false;
        offset += length;
    }
    return true;
}

bool PassWriter::writeDirect(const OverwritePass& pass, off_t first, off_t end, off_t* done) {
    for (off_t offset = first; offset < end;) {
        const auto length = std::size_t(std::min<off_t>(off_t(m_buffer.size()), end - offset));
        fill(m_buffer.data(), pass, offset, length);
        ssize_t written;
        do
            written = pwrite(m_direct.get(), m_buffer.data(), length, offset);
        while (written < 0 && errno == EINTR);
        if (written < 0 && errno == EINVAL) {
            // Alignment this file system does not take after all: the rest goes through the
            // cache, on this pass and the next.
            m_directRefused = true;
            m_direct.reset();
            return true;
        }
        if (written <= 0)
            return false;
        offset += written;
        *done = offset;
        m_wentDirect = true;
        // A short write may end off the alignment; whatever is left then goes through the cache.
        if (offset % kAlignment != 0)
            return true;
    }
    return true;
}

bool PassWriter::openDirect(std::size_t bodyBytes) {
    if (m_direct.isValid())
        return true;
    if (m_directRefused)
        return false;
    if (!m_buffer.isValid())
        m_buffer = DirectIo::AlignedBuffer(std::min(kDirectChunk, bodyBytes));
    m_direct = DirectIo::reopen(m_fd, O_WRONLY | O_DIRECT);
    m_directRefused = !m_direct.isValid() || !m_buffer.isValid();
    return !m_directRefused;
}
