#include "cleaning/HistoryCleaner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <string>
#include <vector>

#include "browser/BrowserTraces.h"
#include "fs/FileDescriptor.h"
#include "fs/FolderListing.h"
#include "fs/FolderOpening.h"
#include "fs/FolderRights.h"
#include "fs/FolderWalk.h"
#include "platform/StatusReport.h"
#include "shredding/FileShredder.h"
#include "shredding/PumpingShredObserver.h"

namespace HistoryCleaner {

namespace {

// The files inside a History folder are not counted one by one: the folder counts once.
class UncountedStatus : public StatusReport {
  public:
    void showCleanStatus(const QString&) override {}
    void countDeletedFile() override {}
};

// Shreds a tree deepest first; each folder is removed once it is empty.
class ShreddingVisitor : public FolderWalkVisitor {
  public:
    ShreddingVisitor(FileShredder& shredder, const EventPump& pump)
        : m_shredder(shredder), m_pump(pump) {}
    void folderOpened(const WalkFolder& folder) override { makeFolderChangeable(folder.fd); }
    void entry(const WalkFolder& folder, std::string_view name) override {
        if (!m_pump.stopRequested())
            m_shredder.shredAt(folder.fd, std::string(name));
    }
    void folderDone(const WalkFolder& parent, std::string_view name) override {
        if (!m_pump.stopRequested())
            m_shredder.shredAt(parent.fd, std::string(name));
    }

  private:
    FileShredder& m_shredder;
    const EventPump& m_pump;
};

std::vector<std::string> subfolders(int folderFd) {
    FolderListing listing;
    std::vector<char> buffer;
    std::vector<std::string> names;
    if (!listing.read(folderFd, buffer))
        return names;
    for (std::size_t i = 0; i < listing.folderCount(); ++i)
        names.emplace_back(listing.folder(i));
    return names;
}

}  // namespace

QString GetSpecialFolderPath(int folder) {
    (void)folder;
    return QString();
}

void CleanVisitedHistory(StatusReport& status, WorkStop& stop, const BrowserTraces& browsers,
                         LeftAloneStores& leftAlone) {
    const QString history = GetSpecialFolderPath(kHistoryFolder);
    if (!history.isEmpty()) {
        cleanHistoryFolder(history, status, stop);
        return;
    }
    const int cleaned = browsers.removeVisited(leftAlone).changed;
    for (int profile = 0; profile < cleaned; ++profile)
        status.countDeletedFile();
}

void cleanHistoryFolder(const QString& historyFolder, StatusReport& status, WorkStop& stop) {
    const std::string historyPath = QFile::encodeName(historyFolder).toStdString();
    const FileDescriptor history(open(historyPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderOpening::MountId mount = 0;
    if (!history.isValid() || !FolderOpening::mountOf(history.get(), mount))
        return;

    EventPump pump = windowEventPump(stop);
    PumpingShredObserver observer(pump);
    UncountedStatus uncounted;
    FileShredder contentShredder(uncounted, &observer);
    FileShredder folderShredder(status, &observer);
    ShreddingVisitor visitor(contentShredder, pump);

    for (const std::string& first : subfolders(history.get())) {
        FileDescriptor firstLevel;
        if (FolderOpening::openSubfolder(history.get(), first.c_str(), mount, firstLevel) !=
            FolderOpening::Outcome::Opened)
            continue;
        for (const std::string& second : subfolders(firstLevel.get())) {
            FileDescriptor secondLevel;
            if (FolderOpening::openSubfolder(firstLevel.get(), second.c_str(), mount,
                                             secondLevel) != FolderOpening::Outcome::Opened)
                continue;
            FolderWalk().walk(secondLevel.get(), historyPath + '/' + first + '/' + second, visitor);
            secondLevel.reset();
            if (pump.stopRequested())
                return;
            folderShredder.shredAt(firstLevel.get(), second);
        }
    }
}

}  // namespace HistoryCleaner
