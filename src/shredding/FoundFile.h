#pragma once

#include <QDateTime>
#include <QString>

#include "shredding/ListedFile.h"

class FileShredder;
class LinkFreeFolders;
struct MatchedFile;
struct ShredResult;

// One result of a file search, kept until the user cleans or searches again.
struct FoundFile {
    QString name;      // with its extension, no folder
    QString location;  // the full path
    qint64 size = 0;
    QDateTime lastModified;
    // Where the walk found it and which file it was there: a later shred reaches it without
    // following a link and goes ahead only while it is still that file.
    ListedFile listed;

    // From a walk's report, as the walk looked at the file.
    static FoundFile from(const MatchedFile& match, LinkFreeFolders& folders);
};

// Destroys a found file with the shredder, provided it is still the file the walk found.
// Counts one deleted file either way, as every shred does.
ShredResult shredFoundFile(FileShredder& shredder, const FoundFile& file);
