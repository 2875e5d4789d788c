#include "cleaning/FolderCleaners.h"

#include <unistd.h>

#include "browser/BrowserTraces.h"
#include "cleaning/CleanRun.h"
#include "cleaning/HistoryCleaner.h"
#include "cleaning/PatternSweep.h"
#include "cleaning/TrashCans.h"
#include "platform/Drives.h"
#include "platform/PlatformPaths.h"
#include "platform/StatusReport.h"
#include "shredding/PatternFile.h"

namespace FolderCleaners {

bool EmptyRecycleBin(const QString& root, bool silent, const TrashCans& cans,
                     StatusReport& status) {
    (void)silent;
    const bool emptied = root.isEmpty() ? cans.emptyAll() : cans.emptyDrive(root);
    status.showCleanStatus(QStringLiteral("Cleaned the Recycle Bin"));
    return emptied;
}

TrashCans trashCansOf(const PlatformPaths& paths) {
    return TrashCans(paths.dataHome() + QStringLiteral("/Trash"),
                     Drives(paths.environment()).roots(), getuid());
}

void plugInto(CleanRun& cleanRun, const PlatformPaths& paths, StatusReport& status,
              LeftAloneStores& leftAlone) {
    using CleanCategories::Step;
    WorkStop& stop = cleanRun.workStop();
    const BrowserTraces browsers = BrowserTraces::ofUser(paths.environment());
    cleanRun.setCleaner(Step::VisitedHistory, [&status, &stop, browsers, &leftAlone] {
        HistoryCleaner::CleanVisitedHistory(status, stop, browsers, leftAlone);
    });
    // The drives are looked up on every run: they come and go while the program runs.
    cleanRun.setCleaner(Step::RecycleBin, [paths, &status, &cleanRun] {
        const TrashCans cans = trashCansOf(paths);
        EmptyRecycleBin(QString(), true, cans, status);
        cleanRun.noteUnreadableFolders(cans.unreadableFolders());
    });
    // The pattern file too: the user may have changed it since the last run.
    cleanRun.setCleaner(Step::PatternSweep, [paths, &status, &cleanRun, &stop] {
        const auto drives = [&paths] { return Drives(paths.environment()).roots(); };
        const auto patterns = [&paths] {
            return PatternFile::inProgramFolder(paths).readPatterns().value_or(QStringList());
        };
        PatternSweep sweep(drives, patterns, status, cleanRun.shredReport(), stop);
        sweep.SweepPatternFiles();
        cleanRun.noteUnreadableFolders(sweep.unreadableFolders());
    });
}

}  // namespace FolderCleaners
