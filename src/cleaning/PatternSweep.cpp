#include "cleaning/PatternSweep.h"

#include "shredding/DriveWalker.h"
#include "shredding/FileShredder.h"
#include "shredding/KeptFiles.h"
#include "shredding/PatternList.h"
#include "shredding/PumpingShredObserver.h"

namespace {

// Shreds every match where the walk found it, through the walk's open folder.
class ShreddingListener : public DriveWalkListener {
  public:
    ShreddingListener(StatusReport& status, EventPump& pump, KeptFiles& kept)
        : m_pump(pump), m_kept(kept), m_observer(pump), m_shredder(status, &m_observer) {}

    void yieldPoint(const WalkPosition&) override { m_pump.maybe(); }
    void fileMatched(const MatchedFile& file) override {
        const ListedFile seen =
            ListedFile::inFolder(file.folderDescriptor, {}, file.nativeName, file.path);
        const std::string name(file.nativeName);
        m_kept.note(file.path, seen.identified
                                   ? m_shredder.shredAt(file.folderDescriptor, name, seen.identity)
                                   : m_shredder.shredAt(file.folderDescriptor, name));
    }

  private:
    EventPump& m_pump;
    KeptFiles& m_kept;
    PumpingShredObserver m_observer;
    FileShredder m_shredder;
};

}  // namespace

PatternSweep::PatternSweep(std::function<QStringList()> driveRoots,
                           std::function<QStringList()> readPatterns, StatusReport& status,
                           KeptFiles& kept)
    : m_driveRoots(std::move(driveRoots)),
      m_readPatterns(std::move(readPatterns)),
      m_status(status),
      m_kept(kept) {}

void PatternSweep::SweepPatternFiles() {
    m_unreadableFolders = 0;
    const PatternList patterns(m_readPatterns());
    if (patterns.isEmpty())
        return;
    EventPump pump = windowEventPump();
    ShreddingListener listener(m_status, pump, m_kept);
    DriveWalker walker(m_driveRoots(), patterns, listener);
    walker.walk();
    m_unreadableFolders = walker.unreadableFolders();
}
