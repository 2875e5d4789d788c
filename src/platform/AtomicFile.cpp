#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

// The descriptor of the temporary file and its name; on destruction, unless committed, the
// file is closed and removed, so that every early return leaves nothing behind.
class TemporaryFile {
  public:
    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed && !m_name.isEmpty())
            ::unlink(m_name.constData());
    }

    // Creates a new file with a name nobody uses yet in folder. A fresh file gets mode 0644
    // (0755 when executable) less the umask; a file that replaces another takes over the old
    // file's mode exactly, an executable one with execute added wherever it may be read.
    bool create(const QByteArray& folder, const struct stat* old, bool executable) {
        mode_t oldMode = old != nullptr ? (old->st_mode & 07777) : 0;
        if (old != nullptr && executable)
            oldMode |=
                S_IXUSR | ((oldMode & S_IRGRP) ? S_IXGRP : 0) | ((oldMode & S_IROTH) ? S_IXOTH : 0);
        const mode_t createMode = old != nullptr ? oldMode : (executable ? 0755 : 0644);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                folder + "/.dorvane-" +
                QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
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
        return true;
    }

    bool syncAndClose() {
        if (::fsync(m_fd) != 0)
            return false;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

    bool renameTo(const QByteArray& target) {
        if (::rename(m_name.constData(), target.constData()) != 0)
            return false;
        m_committed = true;
        return true;
    }

  private:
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

    TemporaryFile temporary;
    if (!temporary.create(folder, hasOldFile ? &old : nullptr, executable))
        return fail(error, QStringLiteral("Cannot create a temporary file beside"), path);
    if (!temporary.writeAll(bytes))
        return fail(error, QStringLiteral("Cannot write a temporary file for"), path);
    if (!temporary.syncAndClose())
        return fail(error, QStringLiteral("Cannot flush a temporary file for"), path);
    if (!temporary.renameTo(target))
        return fail(error, QStringLiteral("Cannot replace"), path);
    syncFolder(folder);
    return true;
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeAtomically(path, bytes, false, error);
}

bool writeExecutableFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeAtomically(path, bytes, true, error);
}
