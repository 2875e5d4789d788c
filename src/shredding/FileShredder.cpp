#include "shredding/FileShredder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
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
    : m_status(status), m_observer(observer), m_probe(&StorageProbe::kernel()) {}

ShredResult FileShredder::shred(const QString& path) {
    return shredListed(ListedFile::atPath(path));
}

ShredResult FileShredder::shredListed(const ListedFile& file) {
    m_status.countDeletedFile();
    if (!isValidName(file.name.constData()))
        return missing();  // names no entry of a folder
    ShredResult result;
    const FileDescriptor folder = LinkFreePath::openFolder(file.folder);
    if (!folder.isValid()) {
        if (errno == ENOENT || (!file.identified && errno == ENOTDIR))
            result.missing = true;  // gone, and whatever it held with it
        else
            result.kept = errno == ELOOP || errno == ENOTDIR ? KeptReason::NotAsListed
                                                             : KeptReason::Unreachable;
        return result;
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
        return result;
    }
    return destroy(folder.get(), file.name.constData(), &file.identity);
}

ShredResult FileShredder::shredAt(int folderFd, const std::string& name) {
    m_status.countDeletedFile();
    if (!isValidName(name.c_str()))
        return missing();
    return destroy(folderFd, name.c_str(), nullptr);
}

ShredResult FileShredder::shredAt(int folderFd, const std::string& name,
                                  const FileIdentity& listed) {
    m_status.countDeletedFile();
    if (!isValidName(name.c_str()))
        return missing();
    return destroy(folderFd, name.c_str(), &listed);
}

ShredResult FileShredder::destroy(int folderFd, const char* name, const FileIdentity* listed) {
    ShredResult result;
    struct stat seen {};
    if (fstatat(folderFd, name, &seen, AT_SYMLINK_NOFOLLOW) != 0) {
        // Nothing is created where nothing is.
        if (errno == ENOENT)
            result.missing = true;
        else
            result.kept = KeptReason::Unreachable;
        return result;
    }
    if (listed && identityOf(seen) != *listed) {
        result.kept = KeptReason::NotAsListed;
        return result;
    }
    if (S_ISDIR(seen.st_mode)) {
        result.removed = unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
        if (!result.removed && (errno == ENOTEMPTY || errno == EEXIST))
            result.kept = KeptReason::FolderNotEmpty;
        fsync(folderFd);
        return result;
    }
    // The last name of a large file goes with all its blocks, which takes a while.
    const auto removeSeen = [&] {
        const auto remove = [&] { return removeName(folderFd, name, identityOf(seen)); };
        return m_observer ? m_observer->runLongStep(std::int64_t(seen.st_size), remove) : remove();
    };
    if (S_ISLNK(seen.st_mode)) {
        // The link is the entry that was named; what it points to is never opened.
        result.symbolicLink = true;
        result.removed = removeSeen();
        if (!result.removed)
            result.kept = KeptReason::SymbolicLink;
        return result;
    }
    if (!S_ISREG(seen.st_mode)) {
        // A device node, a pipe or a socket: its name is all there is to remove, and removing it
        // destroys nothing but takes it from whoever uses it.
        result.kept = KeptReason::NotRegularFile;
        return result;
    }
    if (seen.st_nlink > 1) {
        // Overwriting would destroy what the other names hold; this name goes, so that the
        // last of them is overwritten when it comes.
        result.kept = KeptReason::HardLinked;
        result.removed = removeSeen();
        return result;
    }
    result.kept = overwrite(folderFd, name, seen, result);
    result.overwritten = result.kept == KeptReason::None;
    // A file whose content is still there keeps its name: removing it would only hide it.
    if (result.overwritten)
        result.removed = removeSeen();
    return result;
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
    result.reach = OverwriteReach::of(file.get(), opened, *m_probe);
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

bool FileShredder::removeName(int folderFd, const char* name, const FileIdentity& seen) {
    const std::string temporary = renameToTemporary(folderFd, name);
    if (temporary.empty())
        return false;
    fsync(folderFd);
    // What was renamed must be what was looked at; anything swapped in meanwhile gets its own
    // name back untouched.
    struct stat renamed {};
    if (fstatat(folderFd, temporary.c_str(), &renamed, AT_SYMLINK_NOFOLLOW) != 0 ||
        identityOf(renamed) != seen) {
        renameat2(folderFd, temporary.c_str(), folderFd, name, RENAME_NOREPLACE);
        fsync(folderFd);
        return false;
    }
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
