#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "fs/EventPump.h"
#include "platform/Drives.h"
#include "shredding/DriveWalker.h"
#include "shredding/FileShredder.h"
#include "shredding/FoundFile.h"
#include "shredding/ListedFile.h"
#include "shredding/PatternFile.h"
#include "shredding/ShredReport.h"

class Dialogs;
class PatternSearchView;
class StatusReport;
class WorkStop;

// The file search: walks every drive for the names of the pattern file, lists the matches (or,
// with "Clean Automatically", shreds each as it is found), and shreds the ticked results on
// "Clean".
//
// Everything runs on the window's thread. The walk lets the window process its events on a
// clock rather than per file, and brings the progress texts and the new results up to date
// just before, so that the list grows and the texts move while the walk goes on, at a small
// fraction of the walk's own cost. A click on "Cancel" in between stops the walk as the walker
// allows: folders already entered are finished. A folder the walk cannot read hides nothing
// else; the message that ends the search says how many there were. A search or a clean does
// not start while the other is running. Closing the program stops both at once: the file being
// shredded is finished, no further file is examined or shredded, and nothing more is shown.
class PatternSearch : private DriveWalkListener, private ShredObserver {
  public:
    PatternSearch(PatternFile patterns, Drives drives, Dialogs& dialogs, StatusReport& status,
                  PatternSearchView& view, WorkStop& stop);

    // "Start File Search".
    void StartFileSearch();
    // "Cancel".
    void Cancel();
    // "Clean": shreds the ticked results.
    void Clean();
    // Brings the two counter lines up to date.
    void ShowFileSearchProgress();

    bool isBusy() const { return m_searching || m_cleaning; }
    int foundCount() const { return m_foundCount; }
    qint64 totalBytes() const { return m_totalBytes; }
    // The folders the last search could not read.
    int unreadableFolders() const { return m_unreadableFolders; }
    // The results in list order, one for each row of the result list.
    const std::vector<FoundFile>& results() const { return m_results; }

    // How often the window may process its events during a search or a clean.
    void setEventInterval(int milliseconds) { m_pump.setInterval(milliseconds); }

  private:
    void GetFileList(const QStringList& patterns);
    void finishSearch();
    // The closing message with the files whose content is still on disk, also shown in the
    // clean-status box.
    QString withKeptFiles(const QString& message);
    void clearResults();
    void pump();
    void showProgress();

    // DriveWalkListener
    void yieldPoint(const WalkPosition& position) override;
    void fileMatched(const MatchedFile& match) override;
    // ShredObserver: a long series of shreds lets the window breathe too.
    void passDone(int pass, PassKind kind, bool synced) override;
    bool runLongStep(std::int64_t bytes, const std::function<bool()>& step) override;

    PatternFile m_patterns;
    Drives m_drives;
    Dialogs& m_dialogs;
    PatternSearchView& m_view;
    StatusReport& m_status;
    FileShredder m_shredder;
    EventPump m_pump;

    bool m_searching = false;
    bool m_cleaning = false;
    bool m_autoClean = false;
    DriveWalker* m_walker = nullptr;
    int m_foundCount = 0;
    qint64 m_totalBytes = 0;
    int m_unreadableFolders = 0;
    std::vector<FoundFile> m_results;
    LinkFreeFolders m_linkFreeFolders;
    ShredReport m_kept;              // of the running clean or automatic clean
    std::size_t m_shownResults = 0;  // those the result list holds already
    // The file the walk was last at, as the file system names it; its path text is built only
    // when it is shown. A folder's files follow the yield point of the folder itself, so the
    // folder's path is copied once per folder and only the name per file.
    std::string m_lastFolder;
    std::string m_lastFile;
};
