#include "shredding/FileShredder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fs/FileDescriptor.h"
#include "fs/LinkFreePath.h"
#include "platform/StatusReport.h"
#include "shredding/PassWriter.h"
#include "shredding/StorageProbe.h"

namespace {

constexpr int kCycles = 5;
// A batch of a folder's files is finished after this many removals or this long after the
// first: long enough that two folder flushes cost little against the files' own, short enough
// that what is said of each file is not held back for long.
constexpr int kBatchFiles = 64;
// A file whose passes take long enough that the files held back are handed on before them.
constexpr off_t kBatchedFileBytes = off_t(1) << 20;
constexpr PassKind kCycle[] = {PassKind::Ones, PassKind::Zeros, PassKind::Mixed};

using Region = FileRegion;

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

ShredResult missing() {
    ShredResult result;
    result.missing = true;
    return result;
}

FileIdentity identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

bool isValidName(const char* name) {
    return name[0] != '\0' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
           std::strchr(name, '/') == nullptr;
}

KeptReason whyNotWritable(int error) {
    switch (error) {
        case EROFS:
            return KeptReason::ReadOnlyFileSystem;
        case EPERM:
            return KeptReason::Immutable;
        case EACCES:
            return KeptReason::NoRightToWrite;
        case ETXTBSY:
            return KeptReason::RunningProgram;
        default:
            return KeptReason::NotWritable;
    }
}

FileDescriptor openForWriting(int folderFd, const char* name) {
    // No link is followed and a pipe swapped in meanwhile cannot block the open.
    return FileDescriptor(
        openat(folderFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

// The user's own read-only file made writable for the passes and given its mode back after
// them. The mode is changed through a descriptor of the very file that was looked at, never
// through its name, so that nothing swapped in meanwhile has its mode changed.
class OwnerWriteGrant {
  public:
    bool grant(int folderFd, const char* name, const struct stat& seen) {
        if (seen.st_uid != geteuid())
            return false;
        m_file.reset(
            openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        m_pathOnly = !m_file.isValid() && errno == EACCES;  // not even its owner may read it
        if (m_pathOnly)
            m_file.reset(openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        if (!m_file.isValid() || fstat(m_file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            identityOf(opened) != identityOf(seen))
            return false;
        m_original = opened.st_mode & 07777;
        m_granted = setMode(m_original | S_IWUSR);
        return m_granted;
    }
    ~OwnerWriteGrant() {
        if (m_granted)
            setMode(m_original);
    }

  private:
    bool setMode(mode_t mode) {
        if (!m_pathOnly)
            return fchmod(m_file.get(), mode) == 0;
        // A descriptor opened as a path only cannot change the mode itself; its entry below
        // /proc names exactly the file it holds.
        const std::string self = "/proc/self/fd/" + std::to_string(m_file.get());
        return chmod(self.c_str(), mode) == 0;
    }

    FileDescriptor m_file;
    bool m_pathOnly = false;
    bool m_granted = false;
    mode_t m_original = 0;
};

}  // namespace

FileShredder::FileShredder(StatusReport& status, ShredObserver* observer)
    : m_status(status), m_observer(observer), m_storage(StorageProbe::kernel()) {}

FileShredder::~FileShredder() {
    finishBatch();
}

ShredResult FileShredder::shred(const QString& path) {
    return shredListed(ListedFile::atPath(path));
}

ShredResult FileShredder::shredListed(const ListedFile& file) {
    ShredResult result;
    shredListed(file, [&result](const ShredResult& final) { result = final; });
    finishBatch();
    return result;
}

ShredResult FileShredder::shredAt(int folderFd, const std::string& name) {
    ShredResult result;
    shredAt(folderFd, name, nullptr, [&result](const ShredResult& final) { result = final; });
    finishBatch();
    return result;
}

ShredResult FileShredder::shredAt(int folderFd, const std::string& name,
                                  const FileIdentity& listed) {
    ShredResult result;
    shredAt(folderFd, name, &listed, [&result](const ShredResult& final) { result = final; });
    finishBatch();
    return result;
}

void FileShredder::shredListed(const ListedFile& file, Done done) {
    m_status.countDeletedFile();
    HeldResult held;
    held.done = std::move(done);
    ShredResult& result = held.result;
    if (!isValidName(file.name.constData())) {
        result = missing();  // names no entry of a folder
        hold(-1, std::move(held));
        return;
    }
    const FileDescriptor folder = LinkFreePath::openFolder(file.folder);
    if (!folder.isValid()) {
        if (errno == ENOENT || (!file.identified && errno == ENOTDIR))
            result.missing = true;  // gone, and whatever it held with it
        else
            result.kept = errno == ELOOP || errno == ENOTDIR ? KeptReason::NotAsListed
                                                             : KeptReason::Unreachable;
        hold(-1, std::move(held));
        return;
    }
    if (!file.identified) {
        // Nothing was there when it was listed: whatever is there now was never asked about.
        struct stat now {};
        if (fstatat(folder.get(), file.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0)
            result.kept = KeptReason::NotAsListed;
        else if (errno == ENOENT)
            result.missing = true;
        else
            result.kept = KeptReason::Unreachable;
        hold(-1, std::move(held));
        return;
    }
    destroy(folder.get(), file.name.constData(), &file.identity, held);
    hold(folder.get(), std::move(held));
}

void FileShredder::shredAt(int folderFd, const std::string& name, const FileIdentity* listed,
                           Done done) {
    m_status.countDeletedFile();
    HeldResult held;
    held.done = std::move(done);
    if (isValidName(name.c_str()))
        destroy(folderFd, name.c_str(), listed, held);
    else
        held.result = missing();
    hold(folderFd, std::move(held));
}

void FileShredder::destroy(int folderFd, const char* name, const FileIdentity* listed,
                           HeldResult& held) {
    ShredResult& result = held.result;
    struct stat seen {};
    if (fstatat(folderFd, name, &seen, AT_SYMLINK_NOFOLLOW) != 0) {
        // Nothing is created where nothing is.
        if (errno == ENOENT)
            result.missing = true;
        else
            result.kept = KeptReason::Unreachable;
        return;
    }
    if (listed && identityOf(seen) != *listed) {
        result.kept = KeptReason::NotAsListed;
        return;
    }
    if (S_ISDIR(seen.st_mode)) {
        // Files held back in it would keep it from being empty.
        finishBatch();
        result.removed = unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
        if (!result.removed && (errno == ENOTEMPTY || errno == EEXIST))
            result.kept = KeptReason::FolderNotEmpty;
        fsync(folderFd);
        return;
    }
    // Files held back are handed on before a large file's passes, not after them.
    joinBatch(folderFd, seen);
    // The name goes when the batch is finished; whether it went is said then.
    const auto removeSeen = [&] { renameSeen(folderFd, name, seen, held); };
    if (S_ISLNK(seen.st_mode)) {
        // The link is the entry that was named; what it points to is never opened.
        result.symbolicLink = true;
        removeSeen();
        if (!held.removing)
            result.kept = KeptReason::SymbolicLink;
        return;
    }
    if (!S_ISREG(seen.st_mode)) {
        // A device node, a pipe or a socket: its name is all there is to remove, and removing it
        // destroys nothing but takes it from whoever uses it.
        result.kept = KeptReason::NotRegularFile;
        return;
    }
    if (seen.st_nlink > 1) {
        // Overwriting would destroy what the other names hold; this name goes, so that the
        // last of them is overwritten when it comes.
        result.kept = KeptReason::HardLinked;
        removeSeen();
        return;
    }
    result.kept = overwrite(folderFd, name, seen, result);
    result.overwritten = result.kept == KeptReason::None;
    // A file whose content is still there keeps its name: removing it would only hide it.
    if (result.overwritten)
        removeSeen();
}

KeptReason FileShredder::overwrite(int folderFd, const char* name, const struct stat& seen,
                                   ShredResult& result) {
    OwnerWriteGrant grant;
    FileDescriptor file = openForWriting(folderFd, name);
    if (!file.isValid() && errno == EACCES && grant.grant(folderFd, name, seen))
        file = openForWriting(folderFd, name);
    if (!file.isValid())
        return whyNotWritable(errno);
    struct stat opened {};
    if (fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        identityOf(opened) != identityOf(seen))
        return KeptReason::NotAsListed;  // swapped since it was looked at
    if (opened.st_nlink != 1)
        return KeptReason::HardLinked;

    // Before the first pass: writing unshares the blocks of a reflinked copy.
    result.reach = OverwriteReach::of(file.get(), opened, m_storage);
    const std::vector<Region> regions = regionsToOverwrite(file.get(), opened.st_size);
    std::int64_t bytes = 0;
    for (const auto& [first, end] : regions)
        bytes += end - first;
    bool complete = true;
    int pass = 0;
    PassWriter writer(file.get());
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (const PassKind kind : kCycle) {
            // Flushed after every pass, or the passes would merge in the page cache or the
            // device's write cache, and only the last would ever reach the medium.
            const auto writeAndFlush = [&] {
                return writer.write(kind, regions) && fdatasync(file.get()) == 0;
            };
            const bool synced =
                m_observer ? m_observer->runLongStep(bytes, writeAndFlush) : writeAndFlush();
            complete = complete && synced;
            if (m_observer)
                m_observer->passDone(++pass, kind, synced);
        }
    }
    if (!complete)
        return KeptReason::WriteFailed;
    if (m_readBack) {
        const auto verify = [&] {
            result.verification = readBack(file.get(), regions, kCycle[std::size(kCycle) - 1]);
            return result.verification == Verification::Verified;
        };
        if (m_observer)
            m_observer->runLongStep(bytes, verify);
        else
            verify();
    }
    return KeptReason::None;
}

bool FileShredder::renameSeen(int folderFd, const char* name, const struct stat& seen,
                              HeldResult& held) {
    std::string temporary = renameToTemporary(folderFd, name);
    if (temporary.empty())
        return false;
    // What was renamed must be what was looked at; anything swapped in meanwhile gets its own
    // name back untouched.
    struct stat renamed {};
    if (fstatat(folderFd, temporary.c_str(), &renamed, AT_SYMLINK_NOFOLLOW) != 0 ||
        identityOf(renamed) != identityOf(seen)) {
        renameat2(folderFd, temporary.c_str(), folderFd, name, RENAME_NOREPLACE);
        flushFolder(folderFd);
        return false;
    }
    if (m_observer)
        m_observer->renamed(QString::fromLatin1(temporary));
    held.removing = true;
    held.temporary = std::move(temporary);
    held.name = name;
    held.bytes = std::int64_t(seen.st_size);
    return true;
}

void FileShredder::joinBatch(int folderFd, const struct stat& file) {
    struct stat folder {};
    const bool known = fstat(folderFd, &folder) == 0;
    if (m_batchFolder.isValid() && (!known || identityOf(folder) != m_batchFolderIdentity ||
                                    (!m_held.empty() && file.st_size >= kBatchedFileBytes)))
        finishBatch();
    if (!m_batchFolder.isValid() && known) {
        // The walk that holds the folder open may have left it by the time the batch is done.
        m_batchFolder.reset(fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
        m_batchFolderIdentity = identityOf(folder);
    }
}

void FileShredder::hold(int folderFd, HeldResult held) {
    if (held.removing && !m_batchFolder.isValid()) {
        // No batch could be had for its folder (no descriptor to spare): the file is finished
        // on its own.
        removeNames(folderFd, std::span(&held, 1));
        held.removing = false;
    }
    if (!held.removing && m_held.empty()) {
        if (held.done)
            held.done(held.result);
        return;
    }
    if (held.removing && m_removing++ == 0)
        m_batchStarted = std::chrono::steady_clock::now();
    // Another name of a hard-linked file is the last one only once this name is gone.
    const bool otherNamesWait = held.removing && held.result.kept == KeptReason::HardLinked;
    m_held.push_back(std::move(held));
    if (otherNamesWait || m_removing >= kBatchFiles ||
        std::chrono::steady_clock::now() - m_batchStarted >= m_batchAge)
        finishBatch();
}

void FileShredder::finishBatch() {
    // Taken out first: handing the results on may let events through.
    std::vector<HeldResult> held = std::exchange(m_held, {});
    const FileDescriptor folder = std::move(m_batchFolder);
    m_removing = 0;
    m_storage.forget();
    if (held.empty())
        return;
    removeNames(folder.get(), held);
    for (HeldResult& each : held) {
        if (each.done)
            each.done(each.result);
    }
}

void FileShredder::removeNames(int folderFd, std::span<HeldResult> held) {
    std::int64_t bytes = 0;
    for (const HeldResult& each : held)
        bytes += each.removing ? each.bytes : 0;
    const auto remove = [&] {
        // The temporary names reach the disk before the names under them go.
        bool flushed = flushFolder(folderFd);
        for (HeldResult& each : held) {
            if (!each.removing)
                continue;
            each.result.removed = unlinkat(folderFd, each.temporary.c_str(), 0) == 0;
            // Not left behind under a name the user never chose.
            if (!each.result.removed)
                renameat2(folderFd, each.temporary.c_str(), folderFd, each.name.c_str(),
                          RENAME_NOREPLACE);
        }
        return flushFolder(folderFd) && flushed;
    };
    // Freeing the blocks of large files takes a while.
    const bool flushed = m_observer ? m_observer->runLongStep(bytes, remove) : remove();
    for (HeldResult& each : held) {
        if (!each.removing)
            continue;
        // A removal that may not have reached the disk may come back: the name is not said to
        // be gone.
        each.result.removed = each.result.removed && flushed;
        if (!each.result.removed && each.result.symbolicLink)
            each.result.kept = KeptReason::SymbolicLink;
    }
}

bool FileShredder::flushFolder(int folderFd) {
    return m_flushFolder ? m_flushFolder(folderFd) : fsync(folderFd) == 0;
}

void ShredFile(const QString& path, StatusReport& status) {
    FileShredder(status).shred(path);
}
