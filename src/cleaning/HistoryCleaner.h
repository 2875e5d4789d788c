#pragma once

#include <QString>

class BrowserTraces;
class LeftAloneStores;
class StatusReport;
class WorkStop;

// The browser's History folder: the one special folder of the shell the clean run asks for.
namespace HistoryCleaner {

constexpr int kHistoryFolder = 34;

// The folder's path followed by "/", or empty when the system has no such folder. Linux has
// no History folder of the shell, so this is always empty there.
QString GetSpecialFolderPath(int folder);

// Cleans the History folder when the system has one, counting each folder it destroys. Linux has
// none: there the browsers' own visit history goes instead (bookmarks kept), each profile
// cleaned counting once, and the stores a running browser holds are noted in leftAlone. No
// progress line either way.
void CleanVisitedHistory(StatusReport& status, WorkStop& stop, const BrowserTraces& browsers,
                         LeftAloneStores& leftAlone);

// The walk itself, over the given History folder: every folder on the second level below it
// is made writable for the user, its whole tree is shredded, and the folder is handed to the
// shredder (which counts one deleted file and removes it, now that it is empty). Files in the
// History folder itself or on the first level are left alone. No link is followed and no
// other mount entered. Once the program is asked to close, the file under way is finished and
// nothing further is shredded.
void cleanHistoryFolder(const QString& historyFolder, StatusReport& status, WorkStop& stop);

}  // namespace HistoryCleaner
