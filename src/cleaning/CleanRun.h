#pragma once

#include <functional>
#include <map>

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include "cleaning/CleanCategories.h"
#include "shredding/ShredReport.h"

class CleanRunWindow;
class LeftAloneStores;
class Clock;
class Dialogs;
class Options;
class StatusReport;
class SystemRestart;
class WorkStop;

// One clean run: the confirmation, the category pass (the categories ticked in the settings),
// the stamp, the save and the offer to restart the machine. Closing the program during a run ends
// it after the step under way (the cleaners stop at their next file or entry): no further category,
// no stamp, no save of its own and no offer; the window is given back as it was.
class CleanRun {
  public:
    using Cleaner = std::function<void()>;

    CleanRun(CleanRunWindow& window, Options& options, StatusReport& status, Dialogs& dialogs,
             SystemRestart& restart, const Clock& clock, WorkStop& stop);

    // Plugs in the cleaner of a category; a category without one has nothing to do.
    void setCleaner(CleanCategories::Step step, Cleaner cleaner);
    // Told of each category just before its cleaner runs, for a progress display.
    void setStepStarted(std::function<void(CleanCategories::Step)> started) {
        m_stepStarted = std::move(started);
    }

    void CleanNow();
    void RunCleaners();
    // The categories a run started now goes through, in run order: those the settings tick
    // (and the one that always runs) that have a cleaner.
    QList<CleanCategories::Step> stepsToRun() const;
    // For the cleaners that walk folders: folders they could not read. The run's closing
    // status says how many there were in all.
    void noteUnreadableFolders(int count) { m_unreadableFolders += count; }
    int unreadableFolders() const { return m_unreadableFolders; }
    void RebootSystem();
    bool isRunning() const { return m_running; }
    // What the run's shreds did to each file; the cleaners that shred note their results here,
    // and the run tells the user at its end.
    ShredReport& shredReport() { return m_kept; }
    // Where the cleaners note the browsers' stores they left as they were (a running browser);
    // the run empties it when it starts and tells the user at its end. Must outlive the run.
    void reportLeftAloneStores(LeftAloneStores& stores) { m_leftAlone = &stores; }
    // Where they are noted; null when nobody is told.
    LeftAloneStores* leftAloneStores() const { return m_leftAlone; }
    // What the cleaners look at between files and let the window's events through by.
    WorkStop& workStop() { return m_stop; }

    // The local date and time as the last-scan stamp: short date, then long time.
    static QString stamp(const QDateTime& time, const QLocale& locale = QLocale::system());

  private:
    enum ReportFor { ForStatus, ForMessage };
    // Told at the end of the run, then the browsers' stores left as they were: for the status,
    // the whole shred report; for the message, only the files whose content stayed on disk or
    // failed their read-back. Empty when there is nothing to tell.
    QString closingReport(ReportFor place) const;

    CleanRunWindow& m_window;
    Options& m_options;
    StatusReport& m_status;
    Dialogs& m_dialogs;
    SystemRestart& m_restart;
    const Clock& m_clock;
    WorkStop& m_stop;
    std::map<CleanCategories::Step, Cleaner> m_cleaners;
    std::function<void(CleanCategories::Step)> m_stepStarted;
    bool m_running = false;
    int m_unreadableFolders = 0;
    ShredReport m_kept;
    LeftAloneStores* m_leftAlone = nullptr;
};
