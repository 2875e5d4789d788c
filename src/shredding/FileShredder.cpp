#include "shredding/FileShredder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/StatusReport.h"
#include "shredding/FileDescriptor.h"

namespace {

constexpr int kCycles = 5;
constexpr PassKind kCycle[] = {PassKind::Ones, PassKind::Zeros, PassKind::Mixed};

using Region = std::pair<off_t, off_t>;  // [first byte, end)

// Ten characters from "B" to "[" and ".TMP".
std::string temporaryName() {
    std::string name;
    for (int i = 0; i < 10; ++i)
        name.push_back(char(66 + QRandomGenerator::global()->bounded(26)));
    return name + ".TMP";
}

// The parts of the file that hold data. Holes of a sparse file hold none, and filling them
// fifteen times could fill the disk. A file shorter than one pass grows to a whole pass.
std::vector<Region> regionsToOverwrite(int fd, off_t size) {
    if (size < OverwritePass::kLength)
        return {{0, OverwritePass::kLength}};
    std::vector<Region> regions;
    for (off_t position = 0; position < size;) {
        const off_t data = lseek(fd, position, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;  // nothing but a hole up to the end
            return {{0, size}};
        }
        const off_t hole = lseek(fd, data, SEEK_HOLE);
        if (hole < 0)
            return {{0, size}};
        regions.emplace_back(data, std::min(hole, size));
        position = hole;
    }
    return regions;
}

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
        offset += written;
    }
    return true;
}

bool writePass(int fd, PassKind kind, const std::vector<Region>& regions) {
    const OverwritePass& pass = OverwritePass::of(kind);
    for (const auto& [first, end] : regions) {
        for (off_t offset = first; offset < end;) {
            const std::string_view block = pass.bytesFrom(offset);
            const auto length = std::min<off_t>(off_t(block.size()), end - offset);
            if (!writeAll(fd, block.substr(0, size_t(length)), offset))
                return false;
            offset += length;
        }
    }
    return true;
}

// Gives the entry a fresh temporary name in the same folder without replacing anything that
// already has that name.
std::string renameToTemporary(int folderFd, const char* name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temporary = temporaryName();
        if (renameat2(folderFd, name, folderFd, temporary.c_str(), RENAME_NOREPLACE) == 0)
            return temporary;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL)
            return {};
        // A file system that cannot refuse to replace: look first.
        struct stat existing {};
        if (fstatat(folderFd, temporary.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        if (errno == ENOENT && renameat(folderFd, name, folderFd, temporary.c_str()) == 0)
            return temporary;
        return {};
    }
    return {};
}

}  // namespace

FileShredder::FileShredder(StatusReport& status, ShredObserver* observer)
    : m_status(status), m_observer(observer) {}

ShredResult FileShredder::shred(const QString& path) {
    m_status.countDeletedFile();
    QByteArray native = QFile::encodeName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : native.left(std::max<qsizetype>(slash, 1));
    const QByteArray name = native.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return {};
    // The folder is reached as named; only the file's own entry is never followed.
    const FileDescriptor folderFd(open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isValid())
        return {};
    return destroy(folderFd.get(), name.constData());
}

ShredResult FileShredder::shredAt(int folderFd, const std::string& name) {
    m_status.countDeletedFile();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {};
    return destroy(folderFd, name.c_str());
}

ShredResult FileShredder::destroy(int folderFd, const char* name) {
    ShredResult result;
    struct stat seen {};
    if (fstatat(folderFd, name, &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return result;  // nothing there: nothing is created
    if (S_ISDIR(seen.st_mode)) {
        result.removed = unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
        fsync(folderFd);
        return result;
    }
    if (S_ISREG(seen.st_mode) && seen.st_nlink == 1)
        result.overwritten = overwrite(folderFd, name, seen);
    result.removed = removeName(folderFd, name);
    return result;
}

bool FileShredder::overwrite(int folderFd, const char* name, const struct stat& seen) {
    // No link is followed and a pipe swapped in meanwhile cannot block the open.
    const FileDescriptor file(
        openat(folderFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isValid())
        return false;
    struct stat opened {};
    if (fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1 ||
        opened.st_ino != seen.st_ino || opened.st_dev != seen.st_dev)
        return false;

    const std::vector<Region> regions = regionsToOverwrite(file.get(), opened.st_size);
    std::int64_t bytes = 0;
    for (const auto& [first, end] : regions)
        bytes += end - first;
    bool complete = true;
    int pass = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (const PassKind kind : kCycle) {
            // Flushed after every pass, or the passes would merge in the page cache and only
            // the last would ever reach the disk.
            const auto writeAndFlush = [&] {
                return writePass(file.get(), kind, regions) && fsync(file.get()) == 0;
            };
            const bool synced =
                m_observer ? m_observer->runPass(bytes, writeAndFlush) : writeAndFlush();
            complete = complete && synced;
            if (m_observer)
                m_observer->passDone(++pass, kind, synced);
        }
    }
    return complete;
}

bool FileShredder::removeName(int folderFd, const char* name) {
    const std::string temporary = renameToTemporary(folderFd, name);
    if (temporary.empty())
        return false;
    fsync(folderFd);
    if (m_observer)
        m_observer->renamed(QString::fromLatin1(temporary));
    if (unlinkat(folderFd, temporary.c_str(), 0) == 0) {
        fsync(folderFd);
        return true;
    }
    // Not left behind under a name the user never chose.
    renameat2(folderFd, temporary.c_str(), folderFd, name, RENAME_NOREPLACE);
    fsync(folderFd);
    return false;
}

void ShredFile(const QString& path, StatusReport& status) {
    FileShredder(status).shred(path);
}
