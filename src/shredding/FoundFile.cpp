#include "shredding/FoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/NativePath.h"
#include "shredding/DriveWalker.h"
#include "shredding/FileDescriptor.h"
#include "shredding/FileShredder.h"

FoundFile FoundFile::from(const MatchedFile& match) {
    FoundFile file;
    file.name = match.name;
    file.location = match.path;
    file.size = match.size;
    file.lastModified = match.lastModified;
    struct stat folder {};
    if (fstat(match.folderDescriptor, &folder) == 0) {
        file.folderDevice = folder.st_dev;
        file.folderInode = folder.st_ino;
    }
    return file;
}

void shredFoundFile(FileShredder& shredder, const FoundFile& file) {
    const QByteArray native = NativePath::toBytes(file.location);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folderPath = native.left(std::max<qsizetype>(slash, 1));
    const FileDescriptor folder(open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat seen {};
    const bool sameFolder = folder.isValid() && fstat(folder.get(), &seen) == 0 &&
                            seen.st_dev == file.folderDevice && seen.st_ino == file.folderInode;
    // Not the folder it was found in: the shredder is handed a descriptor that opens nothing,
    // so the file is counted like every other and nothing is touched.
    shredder.shredAt(sameFolder ? folder.get() : -1, native.mid(slash + 1).toStdString());
}
