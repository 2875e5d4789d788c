#pragma once

#include <QStringList>
#include <functional>

class ShredReport;
class StatusReport;
class WorkStop;

// The last step of every clean run: shreds each file below the top-level folders of every
// drive whose name matches one of the user's patterns. The pattern list is read afresh on every
// sweep; an empty list sweeps nothing. Files lying directly in a drive's root are not examined;
// a folder's subfolders are swept before its own files; each file is shredded (and counted)
// once, however many patterns it matches, through the folder the walk holds open and only as
// the very file the walk looked at. What became of each file is noted in the report. A
// folder that cannot be read is left out and the sweep goes on with the rest. The window's
// events are let through on a clock during the walk and the shredding; once the program is
// asked to close, the file under way is finished and no further one is shredded.
class PatternSweep {
  public:
    PatternSweep(std::function<QStringList()> driveRoots, std::function<QStringList()> readPatterns,
                 StatusReport& status, ShredReport& report, WorkStop& stop);

    void SweepPatternFiles();
    // The folders the last sweep could not read.
    int unreadableFolders() const { return m_unreadableFolders; }

  private:
    std::function<QStringList()> m_driveRoots;
    std::function<QStringList()> m_readPatterns;
    StatusReport& m_status;
    int m_unreadableFolders = 0;
    ShredReport& m_kept;
    WorkStop& m_stop;
};
