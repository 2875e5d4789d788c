#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QStringList>

#include <sys/stat.h>

#include "TestWorld.h"

// The files of the program folder that Dorvane reads and writes, each with a good content
// that loads completely and that a save writes back byte for byte.
struct KeptFile {
    QString name;
    QByteArray content;
};

inline const QByteArray kKeptPmIni =
    "[Clean]\r\nStartOnStartup=0\r\nieCache=1\r\nieDeleteCookies=0\r\nieTypedUrls=1\r\n"
    "ieVisitedUrls=0\r\nieDownloadFolder=0\r\nieAutoComplete=0\r\nRecentDocuments=0\r\n"
    "RunHistory=1\r\nFindHistory=0\r\nRecyclebin=0\r\nClipboard=0\r\nmpPlaylist=0\r\n"
    "mpRecentFiles=0\r\nmpDisableRecentFiles=0\r\nmpDisableSendUserIdentifier=1\r\n"
    "DateOfLastScan=14.03.2026 15:09:26\r\nCleanOnStartup=0\r\nCleanKazaaRecentFiles=0\r\n"
    "CleanKazaaSearches=1\r\nEnableCTRPopup=0\r\nPopupSecurity0=False\r\nPopupSecurity1=False\r\n"
    "PopupSecurity2=True\r\nBlockingRule0=False\r\nBlockingRule1=True\r\n"
    "AddToWhiteList=True\r\nAddToBlackList=False\r\nPopupStatus=&Activate Popup Blocker\r\n";

inline QList<KeptFile> keptFiles() {
    return {{"pm.ini", kKeptPmIni},
            {"whitelist.ini", "http://a.example/\r\nhttp://b.example/\r\n"},
            {"blacklist.ini", "http://ads.example/*\r\n"},
            {"SearchPattern.txt", "*.tmp\r\n*.bak"},
            {"HomePage.txt", "https://home.example/"}};
}

inline void writeKeptFiles(const TestWorld& world) {
    for (const KeptFile& file : keptFiles())
        world.writeFile("program/" + file.name, file.content);
}

// What is at path, as far as "left as it was" goes: its kind, its permission bits and, for a
// regular file, its bytes.
inline QByteArray snapshotOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "missing";
    const QByteArray mode = " mode " + QByteArray::number(info.st_mode & 07777, 8);
    if (S_ISLNK(info.st_mode))
        return "link to " + QFile::encodeName(QFile::symLinkTarget(path));
    if (S_ISDIR(info.st_mode))
        return "folder" + mode;
    if (S_ISFIFO(info.st_mode))
        return "fifo" + mode;
    if (!S_ISREG(info.st_mode))
        return "special" + mode;
    // Read by a process that may lack the read permission of an unreadable case.
    ::chmod(QFile::encodeName(path).constData(), (info.st_mode & 07777) | S_IRUSR);
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
    ::chmod(QFile::encodeName(path).constData(), info.st_mode & 07777);
    return "file" + mode + ": " + bytes;
}

// The program's temporary files anywhere in the world.
inline QStringList temporaryFilesIn(const TestWorld& world) {
    QDirIterator it(world.root(), {".dorvane-*.tmp"}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext())
        found << it.next();
    return found;
}
