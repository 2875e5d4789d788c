#include "shredding/ListedFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "fs/NamedPath.h"
#include "fs/NativePath.h"

namespace {

QByteArray resolved(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&free)> real(realpath(path.constData(), nullptr), &free);
    return real ? QByteArray(real.get()) : path;
}

}  // namespace

ListedFile ListedFile::atPath(const QString& path) {
    ListedFile file;
    file.path = path;
    if (path.isEmpty())
        return file;
    // "link/" and "link/." name the link itself, as "link" does.
    const QByteArray native = NamedPath::whole(NativePath::toBytes(path));
    const qsizetype slash = native.lastIndexOf('/');
    file.name = native.mid(slash + 1);
    file.folder = resolved(native.left(std::max<qsizetype>(slash, 1)));
    if (file.name.isEmpty() || file.name == "." || file.name == "..")
        return file;
    struct stat status {};
    const QByteArray full = file.folder + (file.folder.endsWith('/') ? "" : "/") + file.name;
    if (lstat(full.constData(), &status) == 0) {
        file.identified = true;
        file.identity = {status.st_dev, status.st_ino};
    }
    return file;
}

ListedFile ListedFile::inFolder(int folderFd, QByteArray linkFreeFolder, std::string_view name,
                                QString path) {
    ListedFile file;
    file.path = std::move(path);
    file.folder = std::move(linkFreeFolder);
    file.name = QByteArray(name.data(), qsizetype(name.size()));
    struct stat status {};
    if (fstatat(folderFd, file.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        file.identified = true;
        file.identity = {status.st_dev, status.st_ino};
    }
    return file;
}

ListedFile ListedFile::seen(QByteArray linkFreeFolder, std::string_view name, QString path,
                            FileIdentity identity) {
    ListedFile file;
    file.path = std::move(path);
    file.folder = std::move(linkFreeFolder);
    file.name = QByteArray(name.data(), qsizetype(name.size()));
    file.identified = true;
    file.identity = identity;
    return file;
}

const QByteArray& LinkFreeFolders::of(std::string_view folder) {
    if (!m_any || folder != m_lastFolder) {
        m_lastFolder.assign(folder);
        m_lastResolved = resolved(QByteArray(folder.data(), qsizetype(folder.size())));
        m_any = true;
    }
    return m_lastResolved;
}
