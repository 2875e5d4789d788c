#pragma once

#include <sys/types.h>

#include <QDateTime>
#include <QString>

class FileShredder;
struct MatchedFile;

// One result of a file search, kept until the user cleans or searches again.
struct FoundFile {
    QString name;      // with its extension, no folder
    QString location;  // the full path
    qint64 size = 0;
    QDateTime lastModified;
    // The folder the walk found it in. A later shred goes ahead only in that same folder, so
    // that a folder on the path swapped for a link meanwhile cannot lead it elsewhere.
    dev_t folderDevice = 0;
    ino_t folderInode = 0;

    // From a walk's report; the folder's identity is read from its open descriptor.
    static FoundFile from(const MatchedFile& match);
};

// Destroys a found file with the shredder, provided its folder is still the one the walk found
// it in. Counts one deleted file either way, as every shred does.
void shredFoundFile(FileShredder& shredder, const FoundFile& file);
