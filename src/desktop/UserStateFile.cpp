#include "desktop/UserStateFile.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "fs/AtomicFile.h"
#include "platform/RegularFile.h"

namespace UserStateFile {
namespace {

Content refused(const QString& error) {
    Content content;
    content.state = Content::State::Refused;
    content.error = error;
    return content;
}

bool isLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QString linkRefused(const QString& path) {
    return QStringLiteral("%1 is a symbolic link; it was left alone.").arg(path);
}

}  // namespace

Content read(const QString& path) {
    if (isLink(path))
        return refused(linkRefused(path));
    const RegularFileContent file = readRegularFile(path);
    Content content;
    switch (file.state) {
        case RegularFileContent::State::Read:
            content.state = Content::State::Read;
            content.bytes = file.bytes;
            return content;
        case RegularFileContent::State::Missing:
            return content;
        case RegularFileContent::State::Unreadable:
            break;
    }
    return refused(QStringLiteral("%1: %2").arg(path, file.error));
}

bool replace(const QString& path, const QByteArray& bytes, QString* error) {
    // Checked again: a link put in the file's place since it was read is not replaced either.
    if (isLink(path)) {
        if (error)
            *error = linkRefused(path);
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

bool remove(const QString& path, QString* error) {
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
    return false;
}

bool isText(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

}  // namespace UserStateFile
