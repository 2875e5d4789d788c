#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <cstring>

#include "Fakes.h"
#include "TestWorld.h"
#include "fs/FileDescriptor.h"
#include "fs/LinkFreePath.h"
#include "platform/StatusReport.h"
#include "shredding/FileShredder.h"

namespace {

using CountingReport = RecordingStatus;

// Looks at the file under its own name after every pass.
class WatchingObserver : public ShredObserver {
  public:
    WatchingObserver(QString path, const CountingReport& report) : m_path(path), m_report(report) {}

    void passDone(int pass, PassKind kind, bool synced) override {
        passes.append(pass);
        kinds.append(kind);
        allSynced = allSynced && synced;
        countedBeforePass = countedBeforePass && m_report.deleted == 1;
        QFile file(m_path);
        contents.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing"));
        struct stat status {};
        if (stat(QFile::encodeName(m_path).constData(), &status) == 0)
            allocatedBlocks.append(status.st_blocks);
    }
    void renamed(const QString& name) override {
        temporaryName = name;
        const QString folder = QFileInfo(m_path).path();
        presentUnderTemporaryName = QFile::exists(folder + '/' + name);
        goneUnderOwnName = !QFileInfo(m_path).exists() && !QFileInfo(m_path).isSymLink();
    }

    QList<int> passes;
    QList<PassKind> kinds;
    QList<QByteArray> contents;
    QList<qint64> allocatedBlocks;
    bool allSynced = true;
    bool countedBeforePass = true;
    QString temporaryName;
    bool presentUnderTemporaryName = false;
    bool goneUnderOwnName = false;

  private:
    QString m_path;
    const CountingReport& m_report;
};

// The pass text repeated over length bytes.
QByteArray covering(PassKind kind, qint64 length) {
    const QByteArray text = OverwritePass::of(kind).text();
    QByteArray bytes;
    bytes.reserve(length);
    while (bytes.size() < length)
        bytes += text;
    bytes.truncate(length);
    return bytes;
}

bool setImmutable(const QString& path, bool immutable) {
    const FileDescriptor fd(open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK));
    int flags = 0;
    if (!fd.isValid() || ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    return ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
}

// Where the file's data lies on the device, as (physical, length) pairs, once it is synced.
// Empty where the file system cannot tell.
QList<QPair<quint64, quint64>> physicalExtents(int fd) {
    constexpr int kMaxExtents = 32;
    std::vector<char> buffer(sizeof(fiemap) + kMaxExtents * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_flags = FIEMAP_FLAG_SYNC;
    map->fm_extent_count = kMaxExtents;
    QList<QPair<quint64, quint64>> extents;
    if (ioctl(fd, FS_IOC_FIEMAP, map) != 0)
        return extents;
    for (quint32 i = 0; i < map->fm_mapped_extents; ++i)
        extents.append({map->fm_extents[i].fe_physical, map->fm_extents[i].fe_length});
    return extents;
}

// Reads the file through a descriptor opened before the shred: whatever name it has by then,
// this is its own data.
class DescriptorObserver : public ShredObserver {
  public:
    explicit DescriptorObserver(int fd) : m_fd(fd) {}
    void passDone(int, PassKind kind, bool synced) override {
        kinds.append(kind);
        allSynced = allSynced && synced;
        struct stat status {};
        fstat(m_fd, &status);
        QByteArray bytes(status.st_size, '\0');
        bytes.resize(std::max<ssize_t>(pread(m_fd, bytes.data(), size_t(bytes.size()), 0), 0));
        contents.append(bytes);
        extents.append(physicalExtents(m_fd));
    }
    QList<PassKind> kinds;
    QList<QByteArray> contents;
    QList<QList<QPair<quint64, quint64>>> extents;
    bool allSynced = true;

  private:
    int m_fd;
};

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

class tst_FileShredder : public QObject {
    Q_OBJECT

  private slots:
    void passTextsAreQuotedDigits();
    void fifteenSyncedPassesOverTheWholeLength_data();
    void fifteenSyncedPassesOverTheWholeLength();
    void systemCallsWriteAndFlushEveryPass_data();
    void systemCallsWriteAndFlushEveryPass();
    void failedFolderFlushIsToldForEveryFileOfTheBatch_data();
    void failedFolderFlushIsToldForEveryFileOfTheBatch();
    void seriesHandsOnResultsInOrder();
    void renamesWithinItsFolderThenDeletes();
    void sparseFileKeepsItsHoles();
    void whatIsNotOneRegularFileIsNeverOverwritten_data();
    void whatIsNotOneRegularFileIsNeverOverwritten();
    void missingPathIsLeftAlone_data();
    void missingPathIsLeftAlone();
    void ownReadOnlyFileIsOverwritten_data();
    void ownReadOnlyFileIsOverwritten();
    void anotherUsersFileKeepsItsContent();
    void linkFreeFolderOpening_data();
    void linkFreeFolderOpening();
    void undeletableFileStaysIntact();
    void fileInUndeletableFolderKeepsItsName();
    void countsEveryCall();
    void folderHeldOpenIsNotRedirectedBySwappedPath();
};

void tst_FileShredder::passTextsAreQuotedDigits() {
    const QByteArray mixed95 =
        "11010010101000101110101011010101010101010100101000101010000111101010111010101010101010101"
        "000110";
    const QByteArray mixed93 =
        "111110000011111111100000111111111111111111111010100001001010101010000101111010010000111101"
        "011";
    const QByteArray group = mixed95.repeated(5) + mixed93;
    QCOMPARE(OverwritePass::of(PassKind::Mixed).text(), '"' + group.repeated(5) + "\"\r\n");
    QCOMPARE(OverwritePass::of(PassKind::Ones).text(), '"' + QByteArray(2840, '1') + "\"\r\n");
    QCOMPARE(OverwritePass::of(PassKind::Zeros).text(), '"' + QByteArray(2840, '0') + "\"\r\n");
    QCOMPARE(OverwritePass::of(PassKind::Mixed).text().size(), 2844);
}

void tst_FileShredder::fifteenSyncedPassesOverTheWholeLength_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("covered");

    QTest::newRow("empty grows to one pass") << qint64(0) << qint64(2844);
    QTest::newRow("short grows to one pass") << qint64(100) << qint64(2844);
    QTest::newRow("exactly one pass") << qint64(2844) << qint64(2844);
    QTest::newRow("between passes") << qint64(5000) << qint64(5000);
    QTest::newRow("several write blocks")
        << qint64(3 * 1024 * 1024 + 5) << qint64(3 * 1024 * 1024 + 5);
}

void tst_FileShredder::fifteenSyncedPassesOverTheWholeLength() {
    QFETCH(qint64, size);
    QFETCH(qint64, covered);
    TestWorld world;
    world.writeFile("drive/top/secret.tmp", QByteArray(size, 's'));
    CountingReport report;
    WatchingObserver observer(world.path("drive/top/secret.tmp"), report);

    const ShredResult result =
        FileShredder(report, &observer).shred(world.path("drive/top/secret.tmp"));

    QCOMPARE(observer.passes, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    const QList<PassKind> cycle = {PassKind::Ones, PassKind::Zeros, PassKind::Mixed};
    QCOMPARE(observer.kinds, cycle + cycle + cycle + cycle + cycle);
    QVERIFY(observer.allSynced);
    for (int i = 0; i < observer.contents.size(); ++i) {
        QCOMPARE(observer.contents[i].size(), covered);
        QVERIFY2(observer.contents[i] == covering(observer.kinds[i], covered),
                 qPrintable(QString("pass %1").arg(i + 1)));
    }
    QVERIFY(result.overwritten);
    QVERIFY(result.removed);
    QCOMPARE(entriesOf(world.path("drive/top")), QStringList());
    QCOMPARE(report.deleted, 1);
}

void tst_FileShredder::systemCallsWriteAndFlushEveryPass_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("removal");  // r rename, f folder flush, u removal, o report line

    QTest::newRow("one file") << 1 << "rfufo";
    // The renames come as each file's passes end; the folder is flushed once for all of them
    // before the names go and once after, and only then is any file said to be gone.
    QTest::newRow("a series in one folder") << 3 << "rrrfuuufooo";
}

// The same seen from the kernel's side: the shredding runs in a child process under strace.
void tst_FileShredder::systemCallsWriteAndFlushEveryPass() {
    QFETCH(int, files);
    QFETCH(QString, removal);
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    TestWorld world;
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        world.writeFile(QString("drive/top/secret%1.tmp").arg(i), QByteArray(5000, 's'));
        paths << world.path(QString("drive/top/secret%1.tmp").arg(i));
    }
    const QString log = world.path("trace.log");
    QProcess child;
    QProcessEnvironment environment = world.environment();
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");  // leak checking cannot run traced
    child.setProcessEnvironment(environment);
    child.start(strace,
                QStringList{"-f", "-qq", "-o", log, "-e",
                            "trace=openat,pwrite64,fdatasync,fsync,renameat2,unlinkat,write",
                            QCoreApplication::applicationFilePath(), "--shred"} +
                    paths);
    QVERIFY(child.waitForFinished(60000));
    if (child.exitCode() != 0)
        QSKIP(qPrintable("strace cannot trace here: " + child.readAllStandardError()));

    QStringList fds;        // each file's descriptor, in order
    QStringList directFds;  // the same files opened anew to write past the page cache
    QString calls;          // w for a pass's writes, s for its flush, then the removal's letters
    QStringList kinds;
    qint64 written = 0;
    QStringList renames;
    QStringList removals;
    const QRegularExpression open(R"(openat\(.*secret\d\.tmp", O_WRONLY.*\) = (\d+))");
    const QRegularExpression reopen(
        R"re(openat\(.*"/proc/self/fd/(\d+)", O_WRONLY.*O_DIRECT.*\) = (\d+))re");
    const QRegularExpression write(R"re(pwrite64\((\d+), "(.*)"\.*, (\d+), (\d+)\) = (\d+))re");
    const QRegularExpression flush(R"(fdatasync\((\d+)\)\s+= 0)");
    const QRegularExpression folderFlush(R"(fsync\((\d+)\)\s+= 0)");
    const QRegularExpression reportLine(R"re(write\(1, "overwritten 1 removed 1)re");
    for (const QString& line : QString::fromUtf8(world.readFile("trace.log")).split('\n')) {
        if (const auto m = open.match(line); m.hasMatch())
            fds << m.captured(1);
        else if (const auto m = reopen.match(line); m.hasMatch() && fds.contains(m.captured(1)))
            directFds << m.captured(2);
        else if (const auto m = write.match(line);
                 m.hasMatch() &&
                 (fds.contains(m.captured(1)) || directFds.contains(m.captured(1)))) {
            // The pass's kind shows in its first bytes: a quote, then a digit.
            if (m.captured(4) == "0")
                kinds.append(m.captured(2).mid(2, 1));
            if (!calls.endsWith('w'))
                calls += 'w';
            written += m.captured(5).toLongLong();
        } else if (const auto m = flush.match(line); m.hasMatch() && fds.contains(m.captured(1)))
            calls += 's';
        else if (folderFlush.match(line).hasMatch())
            calls += 'f';
        else if (line.contains("renameat2(")) {
            calls += 'r';
            renames << line.section(' ', 1).simplified();
        } else if (line.contains("unlinkat(")) {
            calls += 'u';
            removals << line.section(' ', 1).simplified();
        } else if (reportLine.match(line).hasMatch())
            calls += 'o';
    }
    QCOMPARE(fds.size(), files);
    // Every pass of a file written and flushed before its rename.
    QString expected;
    for (const QChar step : removal) {
        if (step == 'r')
            expected += QString("ws").repeated(15);
        expected += step;
    }
    QCOMPARE(calls, expected);
    QCOMPARE(kinds.join(""), QString("101").repeated(5 * files));
    QCOMPARE(written, 15 * 5000 * files);
    QCOMPARE(renames.size(), files);
    QCOMPARE(removals.size(), files);
    for (int i = 0; i < files; ++i) {
        const QRegularExpression renamed(
            QString(R"re(renameat2\(\d+, "secret%1\.tmp", \d+, "([B-Z\[]{10}\.TMP)", )re"
                    R"re(RENAME_NOREPLACE\) = 0)re")
                .arg(i));
        const auto m = renamed.match(renames[i]);
        QVERIFY2(m.hasMatch(), qPrintable(renames[i]));
        QVERIFY2(removals[i].contains(QRegularExpression(R"(unlinkat\(\d+, ")" +
                                                         QRegularExpression::escape(m.captured(1)) +
                                                         R"(", 0\) = 0)")),
                 qPrintable(removals[i]));
    }
}

void tst_FileShredder::failedFolderFlushIsToldForEveryFileOfTheBatch_data() {
    QTest::addColumn<int>("failingFlush");  // counted from 0; -1: none fails
    QTest::newRow("every flush reaches the disk") << -1;
    QTest::newRow("the flush after the renames fails") << 0;
    QTest::newRow("the flush after the removals fails") << 1;
}

// No file of a batch is said to be gone before its folder's flushes, and none of them when one
// of those failed.
void tst_FileShredder::failedFolderFlushIsToldForEveryFileOfTheBatch() {
    QFETCH(int, failingFlush);
    TestWorld world;
    QString events;  // f a folder flush, a number a file's result
    int flushes = 0;
    CountingReport report;
    FileShredder shredder(report);
    shredder.setBatchAge(std::chrono::hours(1));  // the three in one batch, however slow
    shredder.setFolderFlush([&](int folderFd) {
        events += 'f';
        return fsync(folderFd) == 0 && flushes++ != failingFlush;
    });
    QList<ShredResult> results;
    for (int i = 0; i < 3; ++i) {
        world.writeFile(QString("drive/top/file%1.tmp").arg(i), "data");
        shredder.shredListed(ListedFile::atPath(world.path(QString("drive/top/file%1.tmp").arg(i))),
                             [&, i](const ShredResult& result) {
                                 events += QString::number(i);
                                 results << result;
                             });
    }
    QCOMPARE(events, QString());
    shredder.finishBatch();
    QCOMPARE(events, QString("ff012"));
    for (const ShredResult& result : results) {
        QVERIFY(result.overwritten);
        QCOMPARE(result.kept, KeptReason::None);
        QCOMPARE(result.removed, failingFlush < 0);
    }
    QCOMPARE(entriesOf(world.path("drive/top")), QStringList());
    QCOMPARE(report.deleted, 3);
}

// A series across folders, with a folder after its own files, a link and a path where nothing
// is: every result in the order of the calls, each as a single shred would have it.
void tst_FileShredder::seriesHandsOnResultsInOrder() {
    TestWorld world;
    const QStringList files = {"drive/one/a.tmp", "drive/one/b.tmp", "drive/two/c.tmp",
                               "drive/one/d.tmp", "drive/both/e.tmp"};
    for (const QString& file : files)
        world.writeFile(file, "data");
    QVERIFY(QFile::link(world.path("drive/one/a.tmp"), world.path("drive/two/link.tmp")));
    const QStringList series =
        files + QStringList{"drive/both", "drive/two/link.tmp", "drive/two/none.tmp"};
    QList<int> order;
    QList<ShredResult> results;
    CountingReport report;
    FileShredder shredder(report);
    shredder.setBatchAge(std::chrono::hours(1));
    for (int i = 0; i < series.size(); ++i) {
        shredder.shredListed(ListedFile::atPath(world.path(series[i])),
                             [&, i](const ShredResult& result) {
                                 order << i;
                                 results << result;
                             });
    }
    shredder.finishBatch();
    QCOMPARE(order, QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(results[i].overwritten && results[i].removed && !results[i].missing);
    QVERIFY(results[5].removed && !results[5].overwritten);  // empty once its file was gone
    QCOMPARE(results[5].kept, KeptReason::None);
    QVERIFY(results[6].symbolicLink && results[6].removed);
    QVERIFY(results[7].missing && !results[7].removed);
    QCOMPARE(entriesOf(world.path("drive")), QStringList({"one", "two"}));
    QCOMPARE(entriesOf(world.path("drive/one")), QStringList());
    QCOMPARE(entriesOf(world.path("drive/two")), QStringList());
    QCOMPARE(report.deleted, series.size());
}

void tst_FileShredder::renamesWithinItsFolderThenDeletes() {
    TestWorld world;
    CountingReport report;
    for (int i = 0; i < 20; ++i) {
        const QString path = world.path(QString("drive/top/file%1.tmp").arg(i));
        world.writeFile(QString("drive/top/file%1.tmp").arg(i), "data");
        WatchingObserver observer(path, report);
        FileShredder(report, &observer).shred(path);
        const QString name = observer.temporaryName;
        QCOMPARE(name.size(), 14);
        QVERIFY(name.endsWith(".TMP"));
        for (const QChar c : name.left(10))
            QVERIFY2(c >= 'B' && c <= '[', qPrintable(name));
        QVERIFY(observer.presentUnderTemporaryName);
        QVERIFY(observer.goneUnderOwnName);
    }
    QCOMPARE(entriesOf(world.path("drive/top")), QStringList());
    QCOMPARE(report.deleted, 20);
}

void tst_FileShredder::sparseFileKeepsItsHoles() {
    TestWorld world;
    const QString path = world.path("drive/top/sparse.img");
    world.writeFile("drive/top/sparse.img", QByteArray(8192, 'd'));
    const qint64 size = 64 * 1024 * 1024;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(size / 2));
        file.write(QByteArray(4096, 'e'));
        QVERIFY(file.resize(size));
    }
    CountingReport report;
    WatchingObserver observer(path, report);
    QVERIFY(FileShredder(report, &observer).shred(path).overwritten);

    QCOMPARE(observer.contents.size(), 15);
    const QByteArray first = observer.contents.first();
    QCOMPARE(first.size(), size);
    const QByteArray ones = covering(PassKind::Ones, size);
    QVERIFY(first.left(8192) == ones.left(8192));
    QVERIFY(first.mid(size / 2, 4096) == ones.mid(size / 2, 4096));
    QCOMPARE(first.mid(size / 4, 4096), QByteArray(4096, '\0'));
    // Far less than the 64 MiB a filled file takes, in 512-byte blocks.
    for (const qint64 blocks : observer.allocatedBlocks)
        QVERIFY2(blocks < 4096, qPrintable(QString::number(blocks)));
}

void tst_FileShredder::whatIsNotOneRegularFileIsNeverOverwritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("removed");  // the name alone; what it leads to stays
    const int none = int(KeptReason::None);
    const int special = int(KeptReason::NotRegularFile);
    QTest::newRow("link to a file") << "file link" << none << true;
    QTest::newRow("link to a folder") << "folder link" << none << true;
    QTest::newRow("dangling link") << "dangling link" << none << true;
    QTest::newRow("hard-linked file") << "hard link" << int(KeptReason::HardLinked) << true;
    QTest::newRow("pipe") << "pipe" << special << false;
    QTest::newRow("socket") << "socket" << special << false;
    QTest::newRow("device node") << "device" << special << false;
}

void tst_FileShredder::whatIsNotOneRegularFileIsNeverOverwritten() {
    QFETCH(QString, kind);
    QFETCH(int, kept);
    QFETCH(bool, removed);
    TestWorld world;
    world.writeFile("outside/target.txt", "keep me");
    QVERIFY(QDir().mkpath(world.path("drive/top")));
    const QString path = world.path("drive/top/match.tmp");
    const QByteArray native = QFile::encodeName(path);
    FileDescriptor socketFd;
    if (kind == "file link") {
        QVERIFY(QFile::link(world.path("outside/target.txt"), path));
    } else if (kind == "folder link") {
        QVERIFY(QFile::link(world.path("outside"), path));
    } else if (kind == "dangling link") {
        QVERIFY(QFile::link(world.path("outside/none.txt"), path));
    } else if (kind == "hard link") {
        QCOMPARE(link(QFile::encodeName(world.path("outside/target.txt")).constData(),
                      native.constData()),
                 0);
    } else if (kind == "pipe") {
        QCOMPARE(mkfifo(native.constData(), 0600), 0);
    } else if (kind == "socket") {
        // Bound by its name in the working folder: the world's path may be too long for it.
        socketFd.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "match.tmp");
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(world.path("drive/top")));
        const int bound =
            bind(socketFd.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
        QVERIFY(QDir::setCurrent(working));
        QCOMPARE(bound, 0);
    } else if (kind == "device") {
        // The null device's numbers, made in the temporary world.
        if (mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
    }
    struct stat before {};
    QCOMPARE(lstat(native.constData(), &before), 0);

    CountingReport report;
    WatchingObserver observer(path, report);
    const ShredResult result = FileShredder(report, &observer).shred(path);
    QVERIFY(observer.passes.isEmpty());
    QVERIFY(!result.overwritten);
    QCOMPARE(result.removed, removed);
    QCOMPARE(int(result.kept), kept);
    QCOMPARE(result.symbolicLink, kind.endsWith("link") && kind != "hard link");
    if (removed) {
        QCOMPARE(entriesOf(world.path("drive/top")), QStringList());
    } else {
        struct stat after {};
        QCOMPARE(lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(entriesOf(world.path("drive/top")), QStringList({"match.tmp"}));
    }
    QCOMPARE(world.readFile("outside/target.txt"), QByteArray("keep me"));
    QCOMPARE(entriesOf(world.path("outside")), QStringList({"target.txt"}));
    QCOMPARE(report.deleted, 1);
}

void tst_FileShredder::missingPathIsLeftAlone_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("kept");  // None: said to be missing
    const int none = int(KeptReason::None);
    QTest::newRow("file missing") << "drive/top/none.tmp" << none;
    QTest::newRow("folder missing") << "drive/nofolder/none.tmp" << none;
    QTest::newRow("empty path") << "" << none;
    QTest::newRow("a file as a folder") << "drive/file/none.tmp" << none;
    // The folder above, which is removed only when empty.
    QTest::newRow("trailing dot dot") << "drive/top/.." << int(KeptReason::FolderNotEmpty);
}

void tst_FileShredder::missingPathIsLeftAlone() {
    QFETCH(QString, relative);
    QFETCH(int, kept);
    TestWorld world;
    QVERIFY(QDir().mkpath(world.path("drive/top")));
    world.writeFile("drive/file", "x");
    CountingReport report;
    FileShredder shredder(report);
    const ShredResult result =
        shredder.shred(relative.isEmpty() ? QString() : world.path(relative));
    QVERIFY(!result.overwritten && !result.removed);
    QCOMPARE(int(result.kept), kept);
    QCOMPARE(result.missing, kept == int(KeptReason::None));
    QCOMPARE(entriesOf(world.path("drive")), QStringList({"file", "top"}));
    QCOMPARE(world.readFile("drive/file"), QByteArray("x"));
    QCOMPARE(entriesOf(world.path("drive/top")), QStringList());
    QCOMPARE(report.deleted, 1);
}

void tst_FileShredder::ownReadOnlyFileIsOverwritten_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("folderWritable");

    QTest::newRow("read-only") << 0444 << true;
    QTest::newRow("readable by its owner only") << 0400 << true;
    QTest::newRow("no rights at all") << 0000 << true;
    QTest::newRow("read-only, in a read-only folder") << 0444 << false;
    QTest::newRow("no rights at all, in a read-only folder") << 0000 << false;
}

// The owner makes the file writable for the passes (root writes it anyway): the passes land in
// the file's own blocks, seen through a descriptor opened before and through the extents the
// file system reports for it, and the mode comes back afterwards.
void tst_FileShredder::ownReadOnlyFileIsOverwritten() {
    QFETCH(int, mode);
    QFETCH(bool, folderWritable);
    TestWorld world;
    const qint64 size = 3 * OverwritePass::kLength + 100;
    world.writeFile("drive/top/locked.tmp", QByteArray(size, 's'));
    const QString path = world.path("drive/top/locked.tmp");
    const QByteArray native = QFile::encodeName(path);
    const FileDescriptor before(open(native.constData(), O_RDONLY));
    QVERIFY(before.isValid());
    const auto extentsBefore = physicalExtents(before.get());
    QCOMPARE(chmod(native.constData(), mode_t(mode)), 0);
    const QByteArray folder = QFile::encodeName(world.path("drive/top"));
    if (!folderWritable)
        QCOMPARE(chmod(folder.constData(), 0555), 0);
    const auto restore = qScopeGuard([&] { chmod(folder.constData(), 0755); });

    CountingReport report;
    DescriptorObserver observer(before.get());
    const ShredResult result = FileShredder(report, &observer).shred(path);

    QVERIFY(result.overwritten);
    QCOMPARE(result.kept, KeptReason::None);
    QCOMPARE(observer.contents.size(), 15);
    QVERIFY(observer.allSynced);
    for (int i = 0; i < observer.contents.size(); ++i) {
        QVERIFY2(observer.contents[i] == covering(observer.kinds[i], size),
                 qPrintable(QString("pass %1").arg(i + 1)));
        QCOMPARE(observer.extents[i], extentsBefore);
    }
    QCOMPARE(result.removed, folderWritable || geteuid() == 0);
    if (!result.removed) {
        // Left where it was, overwritten, with the mode its owner gave it.
        struct stat status {};
        QCOMPARE(stat(native.constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
        QCOMPARE(entriesOf(world.path("drive/top")), QStringList({"locked.tmp"}));
    }
    QCOMPARE(report.deleted, 1);
}

// Only root can give a file to another owner: the root run sets the file up and an
// unprivileged child shreds it.
void tst_FileShredder::anotherUsersFileKeepsItsContent() {
    if (geteuid() != 0)
        QSKIP("needs root to give a file to another owner");
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        QSKIP("needs root and setpriv (util-linux)");
    constexpr uid_t kOther = 65534;
    TestWorld world;
    world.writeFile("drive/top/theirs.tmp", "their secret");
    const QByteArray root = QFile::encodeName(world.root());
    const QByteArray folder = QFile::encodeName(world.path("drive/top"));
    QCOMPARE(chmod(root.constData(), 0755), 0);
    QCOMPARE(chown(folder.constData(), kOther, kOther), 0);
    const FileDescriptor before(
        open(QFile::encodeName(world.path("drive/top/theirs.tmp")).constData(), O_RDONLY));

    QProcess child;
    child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                          QCoreApplication::applicationFilePath(), "--shred",
                          world.path("drive/top/theirs.tmp")});
    QVERIFY(child.waitForFinished(60000));
    if (child.exitCode() == 127 || child.exitCode() == 126)
        QSKIP("needs root and a test program the other user may run");
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(),
             QByteArray("overwritten 0 removed 0 kept ") +
                 QByteArray::number(int(KeptReason::NoRightToWrite)));
    QByteArray content(64, '\0');
    content.resize(pread(before.get(), content.data(), size_t(content.size()), 0));
    QCOMPARE(content, QByteArray("their secret"));
    // Under its own name still: removing the name would only have hidden what stays on disk.
    QCOMPARE(entriesOf(world.path("drive/top")), QStringList({"theirs.tmp"}));
}

void tst_FileShredder::linkFreeFolderOpening_data() {
    QTest::addColumn<bool>("byComponents");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("opens");

    for (const bool byComponents : {false, true}) {
        const char* way = byComponents ? "by components" : "in one call";
        QTest::addRow("%s: real folders", way) << byComponents << "real/sub" << true;
        QTest::addRow("%s: a link on the way", way) << byComponents << "link/sub" << false;
        QTest::addRow("%s: a link at the end", way) << byComponents << "real/sublink" << false;
        QTest::addRow("%s: a file on the way", way) << byComponents << "file/sub" << false;
        QTest::addRow("%s: missing", way) << byComponents << "real/none" << false;
        QTest::addRow("%s: searchable only", way) << byComponents << "real/sub/dark" << true;
    }
}

void tst_FileShredder::linkFreeFolderOpening() {
    QFETCH(bool, byComponents);
    QFETCH(QString, relative);
    QFETCH(bool, opens);
    TestWorld world;
    QVERIFY(QDir().mkpath(world.path("real/sub/dark")));
    world.writeFile("file", "x");
    QVERIFY(QFile::link(world.path("real"), world.path("link")));
    QVERIFY(QFile::link(world.path("real/sub"), world.path("real/sublink")));
    const QByteArray dark = QFile::encodeName(world.path("real/sub/dark"));
    QCOMPARE(chmod(dark.constData(), 0311), 0);
    const auto restore = qScopeGuard([&] { chmod(dark.constData(), 0755); });

    const QByteArray path = QFile::encodeName(world.path(relative));
    const FileDescriptor folder =
        byComponents ? LinkFreePath::openFolderByComponents(path) : LinkFreePath::openFolder(path);
    QCOMPARE(folder.isValid(), opens);
    if (opens) {
        struct stat opened {};
        struct stat expected {};
        QCOMPARE(fstat(folder.get(), &opened), 0);
        QCOMPARE(stat(path.constData(), &expected), 0);
        QCOMPARE(opened.st_ino, expected.st_ino);
    }
}

void tst_FileShredder::undeletableFileStaysIntact() {
    TestWorld world;
    world.writeFile("drive/top/fixed.tmp", "private");
    const QString path = world.path("drive/top/fixed.tmp");
    if (!setImmutable(path, true))
        QSKIP("the immutable flag needs root and a file system that has it");
    const auto release = qScopeGuard([&] { setImmutable(path, false); });
    CountingReport report;
    WatchingObserver observer(path, report);
    const ShredResult result = FileShredder(report, &observer).shred(path);
    QVERIFY(!result.overwritten && !result.removed);
    QCOMPARE(result.kept, KeptReason::Immutable);
    QVERIFY(observer.passes.isEmpty());
    QCOMPARE(world.readFile("drive/top/fixed.tmp"), QByteArray("private"));
    QCOMPARE(entriesOf(world.path("drive/top")), QStringList({"fixed.tmp"}));
    QCOMPARE(report.deleted, 1);
}

void tst_FileShredder::fileInUndeletableFolderKeepsItsName() {
    TestWorld world;
    world.writeFile("drive/top/held.tmp", "private");
    const QString folder = world.path("drive/top");
    if (!setImmutable(folder, true))
        QSKIP("the immutable flag needs root and a file system that has it");
    const auto release = qScopeGuard([&] { setImmutable(folder, false); });
    CountingReport report;
    const ShredResult result = FileShredder(report).shred(folder + "/held.tmp");
    QVERIFY(result.overwritten);
    QVERIFY(!result.removed);
    QCOMPARE(entriesOf(folder), QStringList({"held.tmp"}));
    QCOMPARE(world.readFile("drive/top/held.tmp"), covering(PassKind::Mixed, 2844));
}

void tst_FileShredder::countsEveryCall() {
    TestWorld world;
    world.writeFile("drive/top/a.tmp", "a");
    world.writeFile("drive/full/b.txt", "b");
    QVERIFY(QDir().mkpath(world.path("drive/empty")));
    CountingReport report;
    ShredFile(world.path("drive/top/a.tmp"), report);
    ShredFile(world.path("drive/top/a.tmp"), report);
    ShredFile(world.path("drive/full"), report);
    ShredFile(world.path("drive/empty"), report);
    ShredFile(world.path("nowhere/c.tmp"), report);
    QCOMPARE(report.deleted, 5);
    // A folder goes only when empty; one with files keeps them.
    QCOMPARE(entriesOf(world.path("drive")), QStringList({"full", "top"}));
    QCOMPARE(world.readFile("drive/full/b.txt"), QByteArray("b"));
}

void tst_FileShredder::folderHeldOpenIsNotRedirectedBySwappedPath() {
    TestWorld world;
    world.writeFile("drive/top/a.tmp", "mine");
    world.writeFile("outside/a.tmp", "not mine");
    const FileDescriptor folder(
        open(QFile::encodeName(world.path("drive/top")).constData(), O_RDONLY | O_DIRECTORY));
    QVERIFY(folder.isValid());
    QVERIFY(QDir().rename(world.path("drive/top"), world.path("drive/moved")));
    QVERIFY(QFile::link(world.path("outside"), world.path("drive/top")));

    CountingReport report;
    const ShredResult result = FileShredder(report).shredAt(folder.get(), "a.tmp");
    QVERIFY(result.overwritten && result.removed);
    QCOMPARE(entriesOf(world.path("drive/moved")), QStringList());
    QCOMPARE(world.readFile("outside/a.tmp"), QByteArray("not mine"));
    QCOMPARE(report.deleted, 1);
}

// With --shred PATH... the test program shreds the files as a series, says what became of each
// as soon as it is told, and ends, to be traced from outside.
int main(int argc, char** argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--shred") == 0) {
        CountingReport report;
        FileShredder shredder(report);
        shredder.setBatchAge(std::chrono::hours(1));  // traced, each call takes long
        for (int i = 2; i < argc; ++i) {
            shredder.shredListed(
                ListedFile::atPath(QString::fromLocal8Bit(argv[i])), [](const ShredResult& result) {
                    printf("overwritten %d removed %d kept %d\n", int(result.overwritten),
                           int(result.removed), int(result.kept));
                    fflush(stdout);
                });
        }
        shredder.finishBatch();
        return report.deleted == argc - 2 ? 0 : 1;
    }
    QCoreApplication application(argc, argv);
    tst_FileShredder test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fileshredder.moc"
