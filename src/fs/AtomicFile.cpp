#include "fs/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "fs/AtomicWriteFault.h"

namespace {

using Step = AtomicWriteFault::Step;

// Temporary files are named ".dorvane-<base 36 digits>.tmp", which is also how the ones an
// interrupted write left behind are recognised.
constexpr char kTemporaryPrefix[] = ".dorvane-";
constexpr char kTemporarySuffix[] = ".tmp";

bool isTemporaryName(const char* name) {
    const size_t length = std::strlen(name);
    const size_t prefix = sizeof kTemporaryPrefix - 1;
    const size_t suffix = sizeof kTemporarySuffix - 1;
    if (length <= prefix + suffix || std::strncmp(name, kTemporaryPrefix, prefix) != 0 ||
        std::strcmp(name + length - suffix, kTemporarySuffix) != 0)
        return false;
    for (size_t i = prefix; i < length - suffix; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// False with errno set when a test has asked this step of this write to fail.
bool injected(const QString& path, Step step) {
    const int code = AtomicWriteFault::injectedError(path, step);
    if (code == 0)
        return false;
    errno = code;
    return true;
}

// The descriptor of the temporary file and its name; on destruction, unless committed, the
// file is closed and removed, so that every early return leaves nothing behind. The file is
// locked from its creation until it is closed, which tells removeStaleTemporaryFiles that a
// write is still under way.
class TemporaryFile {
  public:
    explicit TemporaryFile(const QString& path) : m_path(path) {}
    ~TemporaryFile() {
        if (!m_committed && !m_name.isEmpty())
            ::unlink(m_name.constData());
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Creates a new file with a name nobody uses yet in folder. A fresh file gets mode 0644
    // (0755 when executable) less the umask; a file that replaces another takes over the old
    // file's mode exactly, an executable one with execute added wherever it may be read.
    bool create(const QByteArray& folder, const struct stat* old, bool executable) {
        if (injected(m_path, Step::Create))
            return false;
        mode_t oldMode = old != nullptr ? (old->st_mode & 07777) : 0;
        if (old != nullptr && executable)
            oldMode |=
                S_IXUSR | ((oldMode & S_IRGRP) ? S_IXGRP : 0) | ((oldMode & S_IROTH) ? S_IXOTH : 0);
        const mode_t createMode = old != nullptr ? oldMode : (executable ? 0755 : 0644);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                folder + '/' + kTemporaryPrefix +
                QByteArray::number(QRandomGenerator::global()->generate64(), 36) + kTemporarySuffix;
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
            if (m_fd >= 0) {
                m_name = name;
                break;
            }
            if (errno != EEXIST)
                return false;
        }
        if (m_fd < 0)
            return false;
        // Nobody else knows the name yet, so the lock is free; a file system without locks
        // still gets its write.
        ::flock(m_fd, LOCK_EX | LOCK_NB);
        if (old != nullptr) {
            // The umask may have narrowed the mode; the owner is kept when we are allowed to.
            if (::fchmod(m_fd, oldMode) != 0)
                return false;
            if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
                [[maybe_unused]] const int ignored = ::fchown(m_fd, old->st_uid, old->st_gid);
            }
        }
        return true;
    }

    bool writeAll(const QByteArray& bytes) {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        if (AtomicWriteFault::injectedError(m_path, Step::Write) != 0) {
            // Half of it reaches the disk before the failure, as when a disk fills up.
            left /= 2;
        }
        while (left > 0) {
            const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            left -= written;
        }
        return !injected(m_path, Step::Write);
    }

    bool sync() { return !injected(m_path, Step::Sync) && ::fsync(m_fd) == 0; }

    bool renameTo(const QByteArray& target) {
        if (injected(m_path, Step::Rename) || ::rename(m_name.constData(), target.constData()) != 0)
            return false;
        m_committed = true;
        return true;
    }

  private:
    QString m_path;
    int m_fd = -1;
    QByteArray m_name;
    bool m_committed = false;
};

void syncFolder(const QByteArray& folder) {
    // Makes the rename itself durable. Some file systems cannot sync a folder; the new file is
    // in place by now either way, so this is best effort.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool fail(QString* error, const QString& what, const QString& path) {
    const int code = errno;
    if (error != nullptr)
        *error = QStringLiteral("%1 %2: %3").arg(what, path, qt_error_string(code));
    return false;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, bool executable,
                     QString* error) {
    // The folder is that of the path as given: a symbolic link at path is replaced, not followed.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    struct stat old {};
    const bool hasOldFile = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);

    TemporaryFile temporary(path);
    if (!temporary.create(folder, hasOldFile ? &old : nullptr, executable))
        return fail(error, QStringLiteral("Cannot create a temporary file beside"), path);
    if (!temporary.writeAll(bytes))
        return fail(error, QStringLiteral("Cannot write a temporary file for"), path);
    if (!temporary.sync())
        return fail(error, QStringLiteral("Cannot flush a temporary file for"), path);
    if (!temporary.renameTo(target))
        return fail(error, QStringLiteral("Cannot replace"), path);
    syncFolder(folder);
    return true;
}

// Removes the temporary file name in the open folder when it is a stale one of ours.
bool removeWhenStale(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    struct stat named {};
    // A write under way holds the lock; the name must still be the file we hold.
    const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                       opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    const bool removed = stale && ::unlinkat(folder, name, 0) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeAtomically(path, bytes, false, error);
}

bool writeExecutableFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeAtomically(path, bytes, true, error);
}

int removeStaleTemporaryFiles(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (isTemporaryName(entry->d_name) && removeWhenStale(fd, entry->d_name))
            ++removed;
    }
    ::closedir(listing);
    return removed;
}
