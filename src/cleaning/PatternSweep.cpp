#include "cleaning/PatternSweep.h"

#include "shredding/DriveWalker.h"
#include "shredding/FileShredder.h"
#include "shredding/PatternList.h"
#include "shredding/PumpingShredObserver.h"

namespace {

// Shreds every match where the walk found it, through the walk's open folder.
class ShreddingListener : public DriveWalkListener {
  public:
    ShreddingListener(StatusReport& status, EventPump& pump)
        : m_pump(pump), m_observer(pump), m_shredder(status, &m_observer) {}

    void yieldPoint(const WalkPosition&) override { m_pump.maybe(); }
    void fileMatched(const MatchedFile& file) override {
        m_shredder.shredAt(file.folderDescriptor, std::string(file.nativeName));
    }

  private:
    EventPump& m_pump;
    PumpingShredObserver m_observer;
    FileShredder m_shredder;
};

}  // namespace

PatternSweep::PatternSweep(std::function<QStringList()> driveRoots,
                           std::function<QStringList()> readPatterns, StatusReport& status)
    : m_driveRoots(std::move(driveRoots)),
      m_readPatterns(std::move(readPatterns)),
      m_status(status) {}

void PatternSweep::SweepPatternFiles() {
    m_unreadableFolders = 0;
    const PatternList patterns(m_readPatterns());
    if (patterns.isEmpty())
        return;
    EventPump pump = windowEventPump();
    ShreddingListener listener(m_status, pump);
    DriveWalker walker(m_driveRoots(), patterns, listener);
    walker.walk();
    m_unreadableFolders = walker.unreadableFolders();
}
