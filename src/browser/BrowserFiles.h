#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "browser/StoreOutcome.h"

// A small file of a profile (its settings), read whole.
struct ProfileFileText {
    StoreOutcome outcome = StoreOutcome::Changed;  // Absent when nothing is there
    QByteArray bytes;
    QString error;  // why it was not read, for the user
};

// File access inside a browser's profile that never follows a symbolic link out of it.
class BrowserFiles {
  public:
    // True when path is a folder and not a symbolic link.
    static bool isRealFolder(const QString& path);
    // root + "/" + relative when root is a folder and every folder of relative below it is a real
    // folder; empty otherwise.
    static QString folderWithin(const QString& root, const QString& relative);
    // True when path is a regular file and not a symbolic link.
    static bool isRegularFile(const QString& path);
    // Whether a store may be opened at path: Changed for a regular file, Absent when nothing is
    // there, Link for a symbolic link (never followed), Failed for anything else.
    static StoreOutcome presence(const QString& path);
    // The size of the regular file at path (not through a symbolic link); 0 for anything else.
    static qint64 regularFileSize(const QString& path);
    // Opens a regular file for reading without following a symbolic link in its place.
    static bool openForReading(const QString& path, QFile& file);
    // The names of the regular files in folder (symbolic links left out), sorted; the names of
    // the symbolic links go to links when it is given.
    static QStringList fileNames(const QString& folder, QStringList* links = nullptr);
    // The names of the real subfolders of folder, sorted.
    static QStringList folderNames(const QString& folder);
    // Reads a regular file of at most largest bytes without following a symbolic link in its
    // place: Absent when nothing is there; Failed, with the reason, when it is something else,
    // cannot be opened or is larger.
    static ProfileFileText readWhole(const QString& path, qint64 largest);
    // readWhole() for a text store (settings in JSON or JavaScript): Link for a symbolic link,
    // NulBytes or NotUtf8 for bytes that no text of a browser holds. Such a file was not made by
    // the browser as this program knows it, so it is left as it is.
    static ProfileFileText readText(const QString& path, qint64 largest);
    // Removes one file (a link would lose only itself); true when this call removed it.
    static bool remove(const QString& path);
};
