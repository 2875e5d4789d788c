// A command-line front to the walk and the shredder, for timing them with hyperfine next to
// find, fd and shred:
//   dorvane-bench-tool maketree DIR
//   dorvane-bench-tool walk DIR PATTERN...     (DIR is walked as one drive)
//   dorvane-bench-tool shred FILE
#include <QCoreApplication>
#include <QTextStream>

#include "BenchTree.h"
#include "WalkCounter.h"
#include "platform/StatusReport.h"
#include "shredding/FileShredder.h"
#include "shredding/PatternList.h"

namespace {

class SilentReport : public StatusReport {
  public:
    void showCleanStatus(const QString&) override {}
    void countDeletedFile() override {}
};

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
    if (arguments.size() == 2 && arguments[0] == "shred") {
        SilentReport report;
        return FileShredder(report).shred(arguments[1]).removed ? 0 : 1;
    }
    QTextStream(stderr) << "usage: dorvane-bench-tool maketree DIR | walk DIR PATTERN... | "
                           "shred FILE\n";
    return 2;
}
