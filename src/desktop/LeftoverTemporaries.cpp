#include "desktop/LeftoverTemporaries.h"

#include <QFileInfo>
#include <QStringList>

#include "desktop/FileManagerActions.h"
#include "fs/AtomicFile.h"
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
