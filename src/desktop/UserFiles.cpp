#include "desktop/UserFiles.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "fs/AtomicFile.h"
#include "fs/FileDescriptor.h"

namespace UserFiles {
namespace {

using State = Content::State;

Content outcome(State state, const QString& error) {
    Content content;
    content.state = state;
    content.error = error;
    return content;
}

Content fromErrno(int code, const QString& path) {
    if (code == ENOENT)
        return outcome(State::Missing, QString());
    if (code == ELOOP || code == ENOTDIR)
        return outcome(State::Refused, QStringLiteral("%1: a symbolic link stands at it or on the "
                                                      "way to it")
                                           .arg(path));
    return outcome(State::Failed, QStringLiteral("%1: %2").arg(path, qt_error_string(code)));
}

// The folder that holds base/relative, opened without following a link below base; *name
// receives the file's own name.
FileDescriptor openParent(const QString& base, const QString& relative, QByteArray* name,
                          int* code) {
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    FileDescriptor folder(
        ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (qsizetype i = 0; folder.isValid() && i + 1 < parts.size(); ++i) {
        folder = FileDescriptor(::openat(folder.get(), QFile::encodeName(parts[i]).constData(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    *code = folder.isValid() ? 0 : errno;
    *name = parts.isEmpty() ? QByteArray(".") : QFile::encodeName(parts.last());
    return folder;
}

QString joined(const QString& base, const QString& relative) {
    return base + QLatin1Char('/') + relative;
}

// The regular file base/relative opened for reading, without following a link; *info receives
// its status. Invalid with the outcome in *failure when there is none to read.
FileDescriptor openRegular(const QString& base, const QString& relative, struct stat* info,
                           Content* failure) {
    const QString path = joined(base, relative);
    QByteArray name;
    int code = 0;
    const FileDescriptor folder = openParent(base, relative, &name, &code);
    if (!folder.isValid()) {
        *failure = fromErrno(code, path);
        return FileDescriptor();
    }
    FileDescriptor file(::openat(folder.get(), name.constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isValid() || ::fstat(file.get(), info) != 0) {
        *failure = fromErrno(errno, path);
        return FileDescriptor();
    }
    if (!S_ISREG(info->st_mode)) {
        *failure = outcome(State::Refused, QStringLiteral("%1 is not a regular file").arg(path));
        return FileDescriptor();
    }
    return file;
}

}  // namespace

Content read(const QString& base, const QString& relative) {
    struct stat info {};
    Content content;
    const FileDescriptor file = openRegular(base, relative, &info, &content);
    if (!file.isValid())
        return content;
    content.state = State::Read;
    // Room for the whole file at once: grown piece by piece, a large file would take up to
    // twice its size while being read.
    content.bytes.reserve(qsizetype(info.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fromErrno(errno, joined(base, relative));
        if (got == 0)
            break;
        content.bytes.append(buffer, got);
    }
    return content;
}

Content::State presence(const QString& base, const QString& relative) {
    struct stat info {};
    Content outcome;
    outcome.state = State::Read;
    [[maybe_unused]] const FileDescriptor file = openRegular(base, relative, &info, &outcome);
    return outcome.state;
}

bool replace(const QString& base, const QString& relative, const QByteArray& bytes,
             QString* error) {
    // Opened only, not read: the file may be large, and its bytes are not needed here.
    struct stat info {};
    Content before;
    before.state = State::Read;
    [[maybe_unused]] const FileDescriptor file = openRegular(base, relative, &info, &before);
    if (before.state == State::Refused || before.state == State::Failed) {
        *error = before.error;
        return false;
    }
    return writeFileAtomically(joined(base, relative), bytes, error);
}

bool remove(const QString& base, const QString& relative, QString* error) {
    QByteArray name;
    int code = 0;
    const FileDescriptor folder = openParent(base, relative, &name, &code);
    if (!folder.isValid() && code == ENOENT)
        return true;
    if (folder.isValid() && ::unlinkat(folder.get(), name.constData(), 0) == 0)
        return true;
    if (folder.isValid())
        code = errno;
    if (code == ENOENT)
        return true;
    *error = fromErrno(code, joined(base, relative)).error;
    return false;
}

Listing list(const QString& base, const QString& relative, const QString& suffix) {
    const QString path = joined(base, relative);
    QByteArray name;
    int code = 0;
    const FileDescriptor parent = openParent(base, relative + QStringLiteral("/."), &name, &code);
    FileDescriptor folder;
    if (parent.isValid()) {
        folder = FileDescriptor(::openat(parent.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        code = errno;
    }
    Listing listing;
    DIR* entries = folder.isValid() ? ::fdopendir(::dup(folder.get())) : nullptr;
    if (entries == nullptr) {
        const Content failure = fromErrno(folder.isValid() ? errno : code, path);
        listing.state = failure.state;
        listing.error = failure.error;
        return listing;
    }
    listing.state = State::Read;
    while (const dirent* entry = ::readdir(entries)) {
        const QString entryName = QFile::decodeName(entry->d_name);
        struct stat info {};
        if (entryName.endsWith(suffix) &&
            ::fstatat(folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            listing.names << entryName;
    }
    ::closedir(entries);
    std::sort(listing.names.begin(), listing.names.end());
    return listing;
}

}  // namespace UserFiles
