#include "platform/LeftoverTemporaries.h"

#include <QFileInfo>
#include <QStringList>

#include "fs/AtomicFile.h"
#include "platform/FileManagerActions.h"
#include "platform/PlatformPaths.h"

int removeLeftoverTemporaryFiles(const PlatformPaths& paths) {
    QStringList folders{paths.programFolder(), QFileInfo(paths.passwordFile()).path(),
                        paths.autostartFolder()};
    folders << FileManagerActions::folders(paths);
    folders.removeDuplicates();
    int removed = 0;
    for (const QString& folder : folders)
        removed += removeStaleTemporaryFiles(folder);
    return removed;
}
