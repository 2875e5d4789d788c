#include "browser/BrowserFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace {

bool statNoFollow(const QString& path, struct stat& info) {
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

bool BrowserFiles::isRealFolder(const QString& path) {
    struct stat info {};
    return statNoFollow(path, info) && S_ISDIR(info.st_mode);
}

QString BrowserFiles::folderWithin(const QString& root, const QString& relative) {
    // The root itself may be a link the user made (a cache moved to another disk); nothing below it
    // may be.
    if (!QFileInfo(root).isDir())
        return {};
    QString folder = root;
    for (const QString& part : relative.split('/', Qt::SkipEmptyParts)) {
        if (part == "." || part == "..")
            return {};
        folder += '/' + part;
        if (!isRealFolder(folder))
            return {};
    }
    return folder;
}

bool BrowserFiles::isRegularFile(const QString& path) {
    struct stat info {};
    return statNoFollow(path, info) && S_ISREG(info.st_mode);
}

StoreOutcome BrowserFiles::presence(const QString& path) {
    struct stat info {};
    if (!statNoFollow(path, info))
        return errno == ENOENT || errno == ENOTDIR || path.isEmpty() ? StoreOutcome::Absent
                                                                     : StoreOutcome::Failed;
    if (S_ISLNK(info.st_mode))
        return StoreOutcome::Link;
    return S_ISREG(info.st_mode) ? StoreOutcome::Changed : StoreOutcome::Failed;
}

qint64 BrowserFiles::regularFileSize(const QString& path) {
    struct stat info {};
    return statNoFollow(path, info) && S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
}

bool BrowserFiles::openForReading(const QString& path, QFile& file) {
    // Non-blocking, so that a pipe put in a file's place cannot hold the open; fstat rejects it.
    // Reading leaves the access time alone: writing it back for every entry of a large cache
    // would cost a disk write each, and it would tell when the cleaner looked.
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(name.constData(), flags | O_NOATIME);
    if (fd < 0 && errno == EPERM)  // only the owner may ask for that
        fd = ::open(name.constData(), flags);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QStringList BrowserFiles::fileNames(const QString& folder, QStringList* links) {
    // The type comes with each name from the folder itself, which saves a status call per file in
    // a cache of tens of thousands; only file systems that do not give it are asked.
    QStringList names;
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return names;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(folderFd), ::closedir);
    if (!entries) {
        ::close(folderFd);
        return names;
    }
    while (const dirent* entry = ::readdir(entries.get())) {
        bool regular = entry->d_type == DT_REG;
        bool link = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            const bool known = ::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
            regular = known && S_ISREG(info.st_mode);
            link = known && S_ISLNK(info.st_mode);
        }
        if (regular)
            names << QFile::decodeName(entry->d_name);
        else if (link && links != nullptr)
            links->append(QFile::decodeName(entry->d_name));
    }
    names.sort();
    if (links != nullptr)
        links->sort();
    return names;
}

QStringList BrowserFiles::folderNames(const QString& folder) {
    QStringList names;
    const QStringList all = QDir(folder).entryList(
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : all) {
        if (isRealFolder(folder + '/' + name))
            names << name;
    }
    return names;
}

bool BrowserFiles::remove(const QString& path) {
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

ProfileFileText BrowserFiles::readWhole(const QString& path, qint64 largest) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {StoreOutcome::Absent, {}, {}};
    if (S_ISLNK(info.st_mode))
        return {StoreOutcome::Link,
                {},
                QStringLiteral("%1 is a symbolic link and is left as it is.").arg(path)};
    if (!S_ISREG(info.st_mode))
        return {StoreOutcome::Failed,
                {},
                QStringLiteral("%1 is not a regular file and is left as it is.").arg(path)};
    QFile file;
    if (!openForReading(path, file))
        return {StoreOutcome::Failed, {}, QStringLiteral("%1 cannot be opened.").arg(path)};
    if (file.size() > largest)
        return {StoreOutcome::Failed, {}, QStringLiteral("%1 is too large.").arg(path)};
    return {StoreOutcome::Changed, file.readAll(), {}};
}

ProfileFileText BrowserFiles::readText(const QString& path, qint64 largest) {
    ProfileFileText file = readWhole(path, largest);
    if (file.outcome != StoreOutcome::Changed)
        return file;
    if (file.bytes.contains('\0'))
        return {StoreOutcome::NulBytes,
                {},
                QStringLiteral("%1 holds NUL bytes and is left as it is.").arg(path)};
    if (!QByteArrayView(file.bytes).isValidUtf8())
        return {StoreOutcome::NotUtf8,
                {},
                QStringLiteral("%1 is not UTF-8 text and is left as it is.").arg(path)};
    return file;
}
