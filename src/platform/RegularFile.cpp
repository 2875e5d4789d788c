#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

RegularFileContent failed(RegularFileContent::State state, const QString& error) {
    RegularFileContent content;
    content.state = state;
    content.error = error;
    return content;
}

RegularFileContent failedWithErrno(int code) {
    return failed(
        code == ENOENT ? RegularFileContent::State::Missing : RegularFileContent::State::Unreadable,
        qt_error_string(code));
}

QString notRegular(const QString& path) {
    return QStringLiteral("%1 is not a regular file.").arg(path);
}

}  // namespace

RegularFileContent readRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening, because opening a device can have effects of its own.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return failedWithErrno(errno);
    if (!S_ISREG(info.st_mode))
        return failed(RegularFileContent::State::Unreadable, notRegular(path));

    // Non-blocking in case something else was put in its place since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failedWithErrno(errno);
    RegularFileContent content;
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return failedWithErrno(code);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(RegularFileContent::State::Unreadable, notRegular(path));
    }
    content.bytes.reserve(static_cast<qsizetype>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int code = errno;
            ::close(fd);
            return failedWithErrno(code);
        }
        if (got == 0)
            break;
        content.bytes.append(buffer, got);
    }
    ::close(fd);
    content.state = RegularFileContent::State::Read;
    return content;
}
