#include "shredding/FoundFile.h"

#include "shredding/DriveWalker.h"
#include "shredding/FileShredder.h"

FoundFile FoundFile::from(const MatchedFile& match, LinkFreeFolders& folders) {
    FoundFile file;
    file.name = match.name;
    file.location = match.path;
    file.size = match.size;
    file.lastModified = match.lastModified;
    file.listed = ListedFile::seen(folders.of(match.nativeFolder), match.nativeName, match.path,
                                   match.identity);
    return file;
}

ShredResult shredFoundFile(FileShredder& shredder, const FoundFile& file) {
    return shredder.shredListed(file.listed);
}
