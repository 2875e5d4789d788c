#pragma once

#include <QString>
#include <QStringList>

class CleanRun;
class LeftAloneStores;
class PlatformPaths;
class StatusReport;
class TrashCans;

// The cleaners of the clean run that work on folders: the History folder, the trash cans and
// the pattern sweep.
namespace FolderCleaners {

// Empties the user's trash cans (with a root, those of that drive only), then shows "Cleaned
// the Recycle Bin" whatever came of it. The silent flag stays for callers: emptying the trash
// asks nothing, shows no progress and plays no sound in any case. True when everything in the
// cans is gone; no caller needs it.
bool EmptyRecycleBin(const QString& root, bool silent, const TrashCans& cans, StatusReport& status);

// The user's trash cans: $XDG_DATA_HOME/Trash and those of the drives the program walks.
TrashCans trashCansOf(const PlatformPaths& paths);

// Plugs the visited history (the History walk, or the browsers' history), the emptying of the
// trash cans and the pattern sweep into the run at their steps; the browsers' stores left as
// they were are noted in leftAlone, which must outlive the run. The sweep reads SearchPattern.txt
// of the program folder on every run; when the file is missing or unreadable it sweeps nothing. The
// trash and the sweep tell the run of the folders they could not read. The status report must
// outlive the run.
void plugInto(CleanRun& cleanRun, const PlatformPaths& paths, StatusReport& status,
              LeftAloneStores& leftAlone);

}  // namespace FolderCleaners
