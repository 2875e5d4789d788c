#include "platform/BrowserFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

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

bool BrowserFiles::openForReading(const QString& path, QFile& file) {
    // Non-blocking, so that a pipe put in a file's place cannot hold the open; fstat rejects it.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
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

QStringList BrowserFiles::fileNames(const QString& folder) {
    QStringList names;
    const QStringList all = QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : all) {
        if (isRegularFile(folder + '/' + name))
            names << name;
    }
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
