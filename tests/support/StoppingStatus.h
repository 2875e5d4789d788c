#pragma once

#include "Fakes.h"
#include "fs/WorkStop.h"

// Asks long work to stop while one file is being destroyed, the way a close handled between
// two of its passes does: a shred counts its file before it writes anything, so the file
// counted as number atFile is the one under way.
class StoppingStatus : public RecordingStatus {
  public:
    StoppingStatus(WorkStop& stop, int atFile) : m_stop(stop), m_atFile(atFile) {}
    void countDeletedFile() override {
        RecordingStatus::countDeletedFile();
        if (deleted == m_atFile)
            m_stop.request();
    }

  private:
    WorkStop& m_stop;
    int m_atFile;
};
