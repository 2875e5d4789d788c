#include "cleaning/PatternSweep.h"

#include "patterns/PatternList.h"
#include "shredding/DriveWalker.h"
#include "shredding/FileShredder.h"
#include "shredding/PumpingShredObserver.h"
#include "shredding/ShredReport.h"

namespace {

// Shreds every match where the walk found it, through the walk's open folder.
class ShreddingListener : public DriveWalkListener {
  public:
    ShreddingListener(StatusReport& status, EventPump& pump, ShredReport& kept)
        : m_pump(pump), m_kept(kept), m_observer(pump), m_shredder(status, &m_observer) {}

    void setWalker(DriveWalker& walker) { m_walker = &walker; }
    void yieldPoint(const WalkPosition&) override {
        m_pump.maybe();
        if (m_pump.stopRequested())
            m_walker->cancel();
    }
    void fileMatched(const MatchedFile& file) override {
        // The walker finishes the folder it is in after a cancel.
        if (m_pump.stopRequested())
            return;
        // Shredded only as the very file the walk looked at.
        m_shredder.shredAt(
            file.folderDescriptor, std::string(file.nativeName), &file.identity,
            [this, path = file.path](const ShredResult& result) { m_kept.note(path, result); });
    }
    // The files still held back, once the walk has ended.
    void finishShredding() { m_shredder.finishBatch(); }

  private:
    EventPump& m_pump;
    ShredReport& m_kept;
    DriveWalker* m_walker = nullptr;
    PumpingShredObserver m_observer;
    FileShredder m_shredder;
};

}  // namespace

PatternSweep::PatternSweep(std::function<QStringList()> driveRoots,
                           std::function<QStringList()> readPatterns, StatusReport& status,
                           ShredReport& kept, WorkStop& stop)
    : m_driveRoots(std::move(driveRoots)),
      m_readPatterns(std::move(readPatterns)),
      m_status(status),
      m_kept(kept),
      m_stop(stop) {}

void PatternSweep::SweepPatternFiles() {
    m_unreadableFolders = 0;
    const PatternList patterns(m_readPatterns());
    if (patterns.isEmpty())
        return;
    EventPump pump = windowEventPump(m_stop);
    ShreddingListener listener(m_status, pump, m_kept);
    DriveWalker walker(m_driveRoots(), patterns, listener);
    listener.setWalker(walker);
    walker.walk();
    listener.finishShredding();
    m_unreadableFolders = walker.unreadableFolders();
}
