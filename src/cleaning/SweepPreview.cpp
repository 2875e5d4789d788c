#include "cleaning/SweepPreview.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fs/EventPump.h"
#include "fs/WorkStop.h"
#include "patterns/PatternList.h"
#include "shredding/DriveWalker.h"
#include "shredding/KeptFiles.h"

namespace {

class ListingListener : public DriveWalkListener {
  public:
    ListingListener(CategoryListing& listing, EventPump& pump) : m_listing(listing), m_pump(pump) {}
    void setWalker(DriveWalker& walker) { m_walker = &walker; }
    void yieldPoint(const WalkPosition&) override {
        m_pump.maybe();
        if (m_pump.stopRequested())
            m_walker->cancel();
    }
    void fileMatched(const MatchedFile& file) override {
        if (m_pump.stopRequested())
            return;
        const std::string name(file.nativeName);
        m_listing.items.append(
            SweepPreview::itemOf(file.folderDescriptor, name.c_str(), file.path, file.size));
    }

  private:
    CategoryListing& m_listing;
    EventPump& m_pump;
    DriveWalker* m_walker = nullptr;
};

}  // namespace

PreviewItem SweepPreview::itemOf(int folderFd, const char* name, const QString& path, qint64 size) {
    PreviewItem item{path, size, PreviewItem::State::WillGo, {}};
    struct stat status {};
    if (fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return {path, size, PreviewItem::State::LeftAlone,
                QStringLiteral("gone since it was found")};
    KeptReason kept = KeptReason::None;
    if (S_ISLNK(status.st_mode))
        kept = KeptReason::SymbolicLink;
    else if (!S_ISREG(status.st_mode))
        kept = KeptReason::NotRegularFile;
    else if (status.st_nlink > 1)
        kept = KeptReason::HardLinked;
    else if (faccessat(folderFd, name, W_OK, AT_EACCESS) != 0) {
        // The shredder makes the user's own read-only file writable for its passes.
        if (errno == EROFS)
            kept = KeptReason::ReadOnlyFileSystem;
        else if (errno == EPERM)
            kept = KeptReason::Immutable;
        else if (errno == ETXTBSY)
            kept = KeptReason::RunningProgram;
        else if (status.st_uid != geteuid())
            kept = KeptReason::NoRightToWrite;
    }
    // Only a link and a hard-linked file lose their name without being overwritten; whatever
    // else cannot be overwritten stays where it is.
    const bool nameGoes = kept == KeptReason::None || kept == KeptReason::SymbolicLink ||
                          kept == KeptReason::HardLinked;
    if (!nameGoes) {
        item.state = PreviewItem::State::LeftAlone;
    } else if (faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        item.state = PreviewItem::State::LeftAlone;
        item.reason = QStringLiteral("its folder does not let it be removed");
        return item;
    }
    if (kept == KeptReason::SymbolicLink)
        item.reason = QStringLiteral(
            "a symbolic link: only the link goes, what it points to is "
            "not touched");
    else if (kept != KeptReason::None)
        item.reason = KeptFiles::reasonText(kept);
    return item;
}

CategoryListing SweepPreview::list() {
    CategoryListing listing;
    listing.step = CleanCategories::Step::PatternSweep;
    m_unreadableFolders = 0;
    const PatternList patterns(m_readPatterns());
    if (patterns.isEmpty())
        return listing;
    EventPump pump(
        m_letEventsThrough ? m_letEventsThrough : [] {}, EventPump::kDefaultIntervalMs, &m_stop);
    ListingListener listener(listing, pump);
    DriveWalker walker(m_driveRoots(), patterns, listener);
    listener.setWalker(walker);
    walker.walk();
    m_unreadableFolders = walker.unreadableFolders();
    listing.unreadableFolders = m_unreadableFolders;
    return listing;
}
