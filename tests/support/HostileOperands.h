#pragma once

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

#include "TestWorld.h"
#include "fs/FileDescriptor.h"

// What a user may name to be shredded that is not plainly a file of their own, each set up in a
// temporary world below drive/work (the working folder of a command line), beside files of the
// user's own and links to a folder and a file outside that must survive every row but ".".
// Every door that takes a named path (dorvane-cli shred, search --clean, the window's hand-over
// and "Delete Now") is tried with each row.
namespace hostile {

const QString kWork = QStringLiteral("drive/work");

// The user's own files and links in the working folder, and what the links point to outside.
inline const QStringList kOwnEntries = {"drive/work/own.txt", "drive/work/sub/deep.txt",
                                        "drive/work/to-folder", "drive/work/to-file"};

struct Operand {
    QString row;
    QString entry;     // made below drive/work for the row; empty: none
    QString operand;   // as named, relative to drive/work
    QStringList gone;  // what a shred of it removes, relative to the world
    int exitCode;      // of dorvane-cli shred
    QString outcome;   // of the named entry in the JSON; empty: none listed
    QString said;      // part of what every report says of it
    bool walkedTo;     // whether a search walk reaches such an entry at all
};

inline QList<Operand> operands() {
    const QString linkRemoved = QStringLiteral("link removed; what it points to was not touched");
    const QString special = QStringLiteral("not a regular file");
    return {
        {"empty", "", "", {}, 2, "", "", false},
        {"the working folder", "", ".", kOwnEntries, 0, "", linkRemoved, false},
        {"a link to a folder",
         "",
         "to-folder",
         {"drive/work/to-folder"},
         0,
         "link-removed",
         linkRemoved,
         true},
        {"a link to a folder, with a slash",
         "",
         "to-folder/",
         {"drive/work/to-folder"},
         0,
         "link-removed",
         linkRemoved,
         true},
        {"a link to a file",
         "",
         "to-file",
         {"drive/work/to-file"},
         0,
         "link-removed",
         linkRemoved,
         true},
        {"a pipe", "pipe", "pipe", {}, 1, "not-overwritten", special, false},
        {"a socket", "socket", "socket", {}, 1, "not-overwritten", special, false},
        {"a device node", "device", "device", {}, 1, "not-overwritten", special, false},
        {"another owner's file",
         "theirs.txt",
         "theirs.txt",
         {},
         1,
         "not-overwritten",
         "you may not write to it: left where it is",
         true},
        {"an immutable file",
         "fixed.txt",
         "fixed.txt",
         {},
         1,
         "not-overwritten",
         "immutable or append-only: left where it is",
         true},
        {"nothing there", "", "none.txt", {}, 1, "missing", "does not exist", false},
    };
}

// Sets the immutable flag; false where the file system or the rights do not allow it.
inline bool setImmutable(const QString& path, bool immutable) {
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    int flags = 0;
    if (!fd.isValid() || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ::ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
}

// The user shredding another owner's file: everything of the world belongs to this user, the
// file alone to root.
constexpr uid_t kUser = 65534;

// Makes the world and the row's entry; answers why the row cannot be tried here, or nothing.
inline QString setUp(const TestWorld& world, const Operand& operand) {
    world.writeFile("outside/secret.txt", "keep");
    world.writeFile("outside/folder/inner.txt", "keep too");
    world.writeFile("drive/work/own.txt", "mine");
    world.writeFile("drive/work/sub/deep.txt", "mine too");
    QFile::link(world.path("outside/folder"), world.path("drive/work/to-folder"));
    QFile::link(world.path("outside/secret.txt"), world.path("drive/work/to-file"));
    if (operand.entry.isEmpty())
        return QString();
    const QString path = world.path(kWork + '/' + operand.entry);
    const QByteArray native = QFile::encodeName(path);
    if (operand.entry == "pipe") {
        ::mkfifo(native.constData(), 0600);
    } else if (operand.entry == "socket") {
        // Bound by its name in the working folder: the world's path may be too long for it.
        const FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "socket");
        const FileDescriptor working(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (::chdir(QFile::encodeName(world.path(kWork)).constData()) != 0)
            return QStringLiteral("cannot enter the working folder");
        const int bound = ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
        if (::fchdir(working.get()) != 0 || bound != 0)
            return QStringLiteral("cannot make a socket");
    } else if (operand.entry == "device") {
        // The null device's numbers, made in the temporary world.
        if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            return QStringLiteral("making a device node needs root");
    } else if (operand.entry == "theirs.txt") {
        if (::geteuid() != 0)
            return QStringLiteral("needs root to give a file to another owner (run as root)");
        world.writeFile(kWork + "/theirs.txt", "their secret");
        QDirIterator all(world.root(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        while (all.hasNext())
            ::lchown(QFile::encodeName(all.next()).constData(), kUser, kUser);
        ::chown(QFile::encodeName(world.root()).constData(), kUser, kUser);
        ::chown(native.constData(), 0, 0);
        ::chmod(native.constData(), 0644);
    } else if (operand.entry == "fixed.txt") {
        world.writeFile(kWork + "/fixed.txt", "fixed");
        if (!setImmutable(path, true))
            return QStringLiteral("the immutable flag needs root and a file system that has it");
    }
    return QString();
}

// Takes the immutable flag off again, so that the world can be removed.
inline void tearDown(const TestWorld& world) {
    setImmutable(world.path(kWork + "/fixed.txt"), false);
}

// Every entry below root as it is now, without reading anything but regular files: its kind,
// its owner and mode, and a regular file's bytes or a link's target.
inline QMap<QString, QByteArray> entriesBelow(const QString& root) {
    QMap<QString, QByteArray> entries;
    QDirIterator all(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        QByteArray seen = QByteArray::number(status.st_mode, 8) + ' ' +
                          QByteArray::number(status.st_uid) + ' ' +
                          QByteArray::number(quint64(status.st_rdev));
        if (S_ISLNK(status.st_mode)) {
            seen += " -> " + QFile::encodeName(QFile::symLinkTarget(path));
        } else if (S_ISREG(status.st_mode)) {
            QFile file(path);
            seen += ": " + (file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable");
        }
        entries.insert(path.mid(root.size() + 1), seen);
    }
    return entries;
}

// The user's own entries: the drive the working folder is on, and the folder outside it.
inline QMap<QString, QByteArray> userEntries(const TestWorld& world) {
    QMap<QString, QByteArray> entries;
    for (const QString& top : {QStringLiteral("drive"), QStringLiteral("outside")}) {
        const QMap<QString, QByteArray> below = entriesBelow(world.path(top));
        for (auto entry = below.begin(); entry != below.end(); ++entry)
            entries.insert(top + '/' + entry.key(), entry.value());
    }
    return entries;
}

// What must be left after the row's operand was shredded: everything there before but the
// entries the row says go.
inline QMap<QString, QByteArray> expectedAfter(QMap<QString, QByteArray> before,
                                               const QStringList& gone) {
    for (const QString& entry : gone)
        before.remove(entry);
    return before;
}

}  // namespace hostile
