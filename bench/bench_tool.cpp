// A command-line front to the walk and the shredder, for timing them with hyperfine next to
// find, fd and shred:
//   dorvane-bench-tool maketree DIR
//   dorvane-bench-tool walk DIR PATTERN...     (DIR is walked as one drive)
//   dorvane-bench-tool shred [--verify] FILE   (prints the shred report)
//   dorvane-bench-tool makeprofile WORLD      (a Chromium profile of a heavy user)
//   dorvane-bench-tool cleanbrowsers          (the cache and cookies categories of a clean run,
//                                             on the browsers the XDG variables lead to)
//   dorvane-bench-tool makehistory WORLD      (a Chromium profile with a long history)
//   dorvane-bench-tool cleanhistory PROFILE   (typed, then visited history of that profile)
//   dorvane-bench-tool listhistory PROFILE    (what cleanhistory would take, listed)
//   dorvane-bench-tool syncfloor [--direct] FILE...
//                                             (each file written over fifteen times with
//                                             random bytes, each write flushed: the least that
//                                             shredding small files can cost)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdlib>

#include "BenchBrowserProfile.h"
#include "BenchHistoryProfile.h"
#include "BenchTree.h"
#include "WalkCounter.h"
#include "browser/BrowserUrlCache.h"
#include "browser/ChromiumHistory.h"
#include "cleaning/CheckListView.h"
#include "cleaning/PlainCheckList.h"
#include "cleaning/UrlCacheCleaner.h"
#include "patterns/PatternList.h"
#include "platform/StatusReport.h"
#include "shredding/FileShredder.h"
#include "shredding/ShredReport.h"

namespace {

class SilentReport : public StatusReport {
  public:
    void showCleanStatus(const QString&) override {}
    void countDeletedFile() override {}
};

// Lists every entry and deletes the ones that are not cookies, then lists the cookies and
// deletes them all, as a clean run does with both browser categories ticked and no cookie kept.
int cleanBrowsers() {
    BrowserUrlCache cache(QProcessEnvironment::systemEnvironment());
    SilentReport report;
    UrlCacheCleaner cleaner(cache, report, EventPump([] {}, 40));
    PlainCheckList scratch;
    PlainCheckList cookies;
    cleaner.GetCacheURLList(scratch, "");
    cleaner.DeleteCacheHistory(scratch);
    cleaner.GetCacheURLList(cookies, UrlCacheCleaner::kCookiePrefix);
    cleaner.DeleteCookies(cookies);
    QTextStream(stdout) << scratch.lines().size() << " entries, " << cookies.lines().size()
                        << " cookie sites\n";
    return 0;
}

// The typed and the visited history of one profile, as a clean run with both boxes ticked.
int cleanHistory(const QString& profile) {
    const ChromiumHistory history(profile);
    const bool typed = history.removeTyped() == StoreOutcome::Changed;
    const bool visited = history.removeVisited() == StoreOutcome::Changed;
    return typed && visited ? 0 : 1;
}

// What the clean of both would take from that profile, listed without changing it, as the
// preview of a clean run lists it.
int listHistory(const QString& profile) {
    const ChromiumHistory history(profile);
    const TraceListing typed = history.listTyped();
    const TraceListing visited = history.listVisited();
    QTextStream(stdout) << typed.entries.size() << " typed, " << visited.entries.size()
                        << " visited\n";
    return typed.outcome == StoreOutcome::Changed && visited.outcome == StoreOutcome::Changed ? 0
                                                                                              : 1;
}

// Fifteen writes of random bytes over each file's whole length, each flushed to the device
// before the next: what fifteen passes must cost at the least, without the removal. With
// direct, the writes go past the page cache (the length must then be a multiple of 4096).
int syncFloor(const QStringList& files, bool direct) {
    constexpr int kPasses = 15;
    for (const QString& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CLOEXEC | (direct ? O_DIRECT : 0));
        struct stat status {};
        if (fd < 0 || fstat(fd, &status) != 0)
            return 1;
        const auto length = std::size_t(status.st_size);
        void* memory = nullptr;
        if (posix_memalign(&memory, 4096, std::max<std::size_t>(length, 1)) != 0)
            return 1;
        auto* bytes = static_cast<quint32*>(memory);
        QRandomGenerator::global()->fillRange(bytes, length / sizeof(quint32));
        bool written = true;
        for (int pass = 0; pass < kPasses && written; ++pass)
            written = pwrite(fd, bytes, length, 0) == ssize_t(length) && fdatasync(fd) == 0;
        std::free(memory);
        if (::close(fd) != 0 || !written)
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QTextStream out(stdout);
    if (arguments.size() == 2 && arguments[0] == "maketree")
        return BenchTree::create(arguments[1]) ? 0 : 1;
    if (arguments.size() >= 3 && arguments[0] == "walk") {
        const PatternList patterns(arguments.mid(2));
        WalkCounter counter;
        DriveWalker({arguments[1]}, patterns, counter).walk();
        out << counter.matches << " matches\n";
        return 0;
    }
    if ((arguments.size() == 2 || (arguments.size() == 3 && arguments[1] == "--verify")) &&
        arguments[0] == "shred") {
        SilentReport status;
        FileShredder shredder(status);
        shredder.setVerification(arguments.size() == 3);
        ShredReport report;
        const ShredResult result = shredder.shred(arguments.last());
        report.note(arguments.last(), result);
        out << report.text() << '\n';
        return result.removed ? 0 : 1;
    }
    if (arguments.size() == 2 && arguments[0] == "makeprofile")
        return BenchBrowserProfile::create(arguments[1]) ? 0 : 1;
    if (arguments.size() == 1 && arguments[0] == "cleanbrowsers")
        return cleanBrowsers();
    if (arguments.size() == 2 && arguments[0] == "makehistory")
        return BenchHistoryProfile::create(arguments[1]) ? 0 : 1;
    if (arguments.size() == 2 && arguments[0] == "cleanhistory")
        return cleanHistory(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "listhistory")
        return listHistory(arguments[1]);
    if (arguments.size() >= 2 && arguments[0] == "syncfloor") {
        const bool direct = arguments[1] == "--direct";
        return syncFloor(arguments.mid(direct ? 2 : 1), direct);
    }
    QTextStream(stderr) << "usage: dorvane-bench-tool maketree DIR | walk DIR PATTERN... | "
                           "shred [--verify] FILE | makeprofile WORLD | cleanbrowsers | "
                           "makehistory WORLD | cleanhistory PROFILE | listhistory PROFILE | "
                           "syncfloor [--direct] FILE...\n";
    return 2;
}
