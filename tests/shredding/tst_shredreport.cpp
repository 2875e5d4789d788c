#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "Fakes.h"
#include "TestWorld.h"
#include "fs/FileDescriptor.h"
#include "shredding/FileShredder.h"
#include "shredding/ShredReport.h"
#include "shredding/StorageProbe.h"

namespace {

// Storage as a test describes it.
class FakeProbe : public StorageProbe {
  public:
    std::optional<std::int64_t> magic;
    MountFacts mount;
    bool shared = false;
    DeviceFacts device;

    mutable int mountsAsked = 0;
    mutable int devicesAsked = 0;

    std::optional<std::int64_t> fileSystemMagic(int) const override { return magic; }
    MountFacts mountOf(int, dev_t) const override {
        ++mountsAsked;
        return mount;
    }
    bool hasSharedExtents(int) const override { return shared; }
    DeviceFacts deviceOf(dev_t, const MountFacts&) const override {
        ++devicesAsked;
        return device;
    }
};

// Writes other bytes over the file behind the shredder's back once the last pass is flushed.
class CorruptingObserver : public ShredObserver {
  public:
    explicit CorruptingObserver(QString path) : m_path(std::move(path)) {}
    void passDone(int pass, PassKind, bool) override {
        if (pass != 15)
            return;
        const FileDescriptor fd(open(QFile::encodeName(m_path).constData(), O_WRONLY));
        corrupted = fd.isValid() && pwrite(fd.get(), "XYZ", 3, 5000) == 3 && fsync(fd.get()) == 0;
    }
    bool corrupted = false;

  private:
    QString m_path;
};

ShredResult overwritten(const OverwriteReach& reach = {},
                        Verification verification = Verification::NotAsked) {
    ShredResult result;
    result.overwritten = result.removed = true;
    result.reach = reach;
    result.verification = verification;
    return result;
}

bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(120000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return done;
}

}  // namespace

class tst_ShredReport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    QStringList m_mounted;
    bool m_ownNamespace = false;

    // Mounts a file system of the kind at a folder of the world, in this process's own mount
    // namespace so that nothing outside the test sees it; an empty text when mounted, else why
    // not.
    QString mount(const QString& kind, const QString& folder) {
        if (geteuid() != 0)
            return "mounting needs root";
        if (!m_ownNamespace) {
            if (unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("no private mount namespace: ") + strerror(errno);
            m_ownNamespace = true;
        }
        QDir().mkpath(folder);
        QString output;
        if (kind == "tmpfs") {
            if (!run("mount", {"-t", "tmpfs", "-o", "size=8m", "tmpfs", folder}, &output))
                return "tmpfs refused: " + output;
        } else {
            const QString mkfs = QStandardPaths::findExecutable("mkfs." + kind.section(',', 0, 0),
                                                                {"/usr/sbin", "/sbin"});
            if (mkfs.isEmpty())
                return "mkfs." + kind.section(',', 0, 0) + " is missing (scripts/install-deps.sh)";
            const QString image = folder + ".img";
            QFile file(image);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(128 << 20))
                return "no room for an image";
            file.close();
            if (!run(mkfs, {"-q", image}, &output) && !run(mkfs, {"-f", image}, &output))
                return mkfs + " failed: " + output;
            QStringList arguments{"-o", "loop", image, folder};
            if (kind.contains(','))
                arguments[1] += ',' + kind.section(',', 1);
            if (!run("mount", arguments, &output))
                return "loop devices refused: " + output;
        }
        m_mounted << folder;
        return {};
    }

  private Q_SLOTS:
    void init() { m_world = std::make_unique<TestWorld>(); }
    void cleanup() {
        for (const QString& folder : m_mounted)
            umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        m_mounted.clear();
        m_world.reset();
    }

    // What each kind of storage makes of a file overwritten on it, and the line that says so.
    void reachOverKinds_data() {
        QTest::addColumn<qint64>("magic");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("rotational");
        QTest::addColumn<bool>("discard");
        QTest::addColumn<QString>("why");

        const QString hdd;
        QTest::newRow("ext4 ordered, disk")
            << qint64(0xEF53) << QByteArray("ext4") << QByteArray("rw,data=ordered") << false
            << true << false << hdd;
        QTest::newRow("ext4 data=journal")
            << qint64(0xEF53) << QByteArray("ext4") << QByteArray("rw,data=journal") << false
            << true << false << "data journal (data=journal): the journal holds copies";
        QTest::newRow("ext4 on SSD with discard")
            << qint64(0xEF53) << QByteArray("ext4") << QByteArray("rw") << false << false << true
            << "SSD that remaps blocks (discard supported)";
        QTest::newRow("xfs, reflinked copy")
            << qint64(0x58465342) << QByteArray("xfs") << QByteArray("rw") << true << true << false
            << "its blocks are shared with another file (a copy or a snapshot)";
        QTest::newRow("btrfs on SSD")
            << qint64(0x9123683E) << QByteArray("btrfs") << QByteArray("rw,ssd") << false << false
            << false << "copy-on-write file system: btrfs; SSD that remaps blocks";
        QTest::newRow("zfs") << qint64(0x2FC12FC1) << QByteArray("zfs") << QByteArray("rw") << false
                             << true << false << "copy-on-write file system: zfs";
        QTest::newRow("bcachefs") << qint64(0xCA451A4E) << QByteArray("bcachefs")
                                  << QByteArray("rw") << false << true << false
                                  << "copy-on-write file system: bcachefs";
        QTest::newRow("overlay") << qint64(0x794C7630) << QByteArray("overlay") << QByteArray("rw")
                                 << false << true << false
                                 << "overlay file system: the original may stay in a lower layer";
        // Memory and network shares have no device of ours: the SSD answer is not asked.
        QTest::newRow("tmpfs") << qint64(0x01021994) << QByteArray("tmpfs") << QByteArray("rw")
                               << false << false << true
                               << "RAM-backed file system: tmpfs (its pages may have gone to swap)";
        QTest::newRow("ramfs") << qint64(0x858458F6) << QByteArray("ramfs") << QByteArray("rw")
                               << false << true << false
                               << "RAM-backed file system: ramfs (its pages may have gone to swap)";
        QTest::newRow("nfs") << qint64(0x6969) << QByteArray("nfs4") << QByteArray("rw") << false
                             << false << false << "network or user-space file system: nfs4";
        QTest::newRow("cifs") << qint64(0xFF534D42) << QByteArray("cifs") << QByteArray("rw")
                              << false << true << false
                              << "network or user-space file system: cifs";
        QTest::newRow("smb2") << qint64(0xFE534D42) << QByteArray("smb3") << QByteArray("rw")
                              << false << true << false
                              << "network or user-space file system: smb3";
        QTest::newRow("fuse") << qint64(0x65735546) << QByteArray("fuse.sshfs") << QByteArray("rw")
                              << false << true << false
                              << "network or user-space file system: fuse.sshfs";
        QTest::newRow("f2fs") << qint64(0xF2F52010) << QByteArray("f2fs") << QByteArray("rw")
                              << false << false << false
                              << "log-structured file system: f2fs; SSD that remaps blocks";
        QTest::newRow("mount not found")
            << qint64(0x9123683E) << QByteArray() << QByteArray() << false << true << false
            << "copy-on-write file system: btrfs";
    }
    void reachOverKinds() {
        QFETCH(qint64, magic);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, options);
        QFETCH(bool, shared);
        QFETCH(bool, rotational);
        QFETCH(bool, discard);
        QFETCH(QString, why);
        FakeProbe probe;
        probe.magic = magic;
        probe.mount = {type, "/dev/sdz1", options};
        probe.shared = shared;
        probe.device = {true, rotational, discard};
        m_world->writeFile("a.txt", QByteArray(10000, 'a'));
        RecordingStatus status;
        FileShredder shredder(status);
        shredder.setStorageProbe(probe);

        const ShredResult result = shredder.shred(m_world->path("a.txt"));
        ShredReport report;
        report.note(m_world->path("a.txt"), result);

        QVERIFY(result.overwritten && result.removed);
        QCOMPARE(ShredReport::doubtText(result.reach), why);
        const QString expected =
            why.isEmpty()
                ? "Overwritten in place: 1\r\nOverwritten, but old copies may survive: 0\r\n"
                  "Not overwritten: 0"
                : "Overwritten in place: 0\r\nOverwritten, but old copies may survive: 1 (" + why +
                      ")\r\nNot overwritten: 0\r\n" + m_world->path("a.txt") + " (" + why + ")";
        QCOMPARE(report.text(), expected);
        QVERIFY(report.warning().isEmpty());
    }

    // Files of every outcome in one report: the counts, one line per distinct reason, each file
    // that was not plainly overwritten in place, and the warning for those surely not destroyed
    // or failing their read-back.
    void reportOfMixedOutcomes() {
        OverwriteReach cow;
        cow.doubts = std::uint16_t(Doubt::CopyOnWrite);
        cow.fileSystem = "btrfs";
        OverwriteReach ssd;
        ssd.doubts = std::uint16_t(Doubt::RemappingDevice);
        ShredResult hardLinked;
        hardLinked.removed = true;
        hardLinked.kept = KeptReason::HardLinked;

        ShredReport report;
        report.note("/a", overwritten({}, Verification::Verified));
        report.note("/b", overwritten(cow, Verification::Verified));
        report.note("/c", overwritten(ssd, Verification::VerifiedThroughCache));
        report.note("/d", overwritten({}, Verification::Differs));
        report.note("/e", hardLinked);
        report.note("/folder", ShredResult{false, true, KeptReason::None, {}, {}});

        QCOMPARE(report.count(ShredReport::Outcome::InPlace), 2);
        QCOMPARE(report.count(ShredReport::Outcome::MaySurvive), 2);
        QCOMPARE(report.count(ShredReport::Outcome::NotOverwritten), 1);
        QCOMPARE(report.text(),
                 "Overwritten in place: 2\r\n"
                 "Overwritten, but old copies may survive: 2 (copy-on-write file system: btrfs; "
                 "SSD that remaps blocks)\r\n"
                 "Not overwritten: 1\r\n"
                 "Verified by reading back: 3\r\n"
                 "Verification failed: 1\r\n"
                 "/b (copy-on-write file system: btrfs)\r\n"
                 "/c (SSD that remaps blocks; verified, but read through the page cache: the file "
                 "system refused direct reads)\r\n"
                 "/d (verification failed: what was read back differs from the last pass)\r\n"
                 "This file was not destroyed; its content is still on disk:\r\n"
                 "/e (" +
                     KeptFiles::reasonText(KeptReason::HardLinked) + ")");
        QCOMPARE(report.warning(),
                 "Reading back did not find what was written:\r\n"
                 "/d (verification failed: what was read back differs from the last pass)\r\n"
                 "This file was not destroyed; its content is still on disk:\r\n"
                 "/e (" +
                     KeptFiles::reasonText(KeptReason::HardLinked) + ")");
        report.clear();
        QVERIFY(report.isEmpty() && report.text().isEmpty());
    }

    // A removed link and a path where nothing was are told as what they are, never as a file
    // that was kept; the closing warning, which names what is still on disk, leaves them out.
    void linksAndMissingPathsAreToldAsSuch() {
        ShredResult link;
        link.symbolicLink = true;
        link.removed = true;
        ShredResult missing;
        missing.missing = true;
        ShredReport report;
        report.note("/l", link);
        report.note("/m", missing);
        QCOMPARE(report.count(ShredReport::Outcome::LinkRemoved), 1);
        QCOMPARE(report.count(ShredReport::Outcome::Missing), 1);
        QVERIFY(report.kept().isEmpty());
        QCOMPARE(report.text(),
                 "Overwritten in place: 0\r\n"
                 "Overwritten, but old copies may survive: 0\r\n"
                 "Not overwritten: 0\r\n"
                 "Links removed, what they point to not touched: 1\r\n"
                 "Paths that do not exist: 1\r\n"
                 "/l (link removed; what it points to was not touched)\r\n"
                 "/m (does not exist)");
        QVERIFY(report.warning().isEmpty());
    }

    // Reading back finds the last pass where it was written, and finds other bytes written
    // over it behind the shredder's back.
    void readBack_data() {
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<qint64>("size");
        QTest::newRow("correct") << false << qint64(3 << 20);
        QTest::newRow("correct, shorter than a pass") << false << qint64(100);
        QTest::newRow("corrupted after the last pass") << true << qint64(3 << 20);
    }
    void readBack() {
        QFETCH(bool, corrupt);
        QFETCH(qint64, size);
        m_world->writeFile("a.bin", QByteArray(size, 'a'));
        CorruptingObserver observer(corrupt ? m_world->path("a.bin") : QString());
        RecordingStatus status;
        FileShredder shredder(status, &observer);
        shredder.setVerification(true);

        const ShredResult result = shredder.shred(m_world->path("a.bin"));

        QVERIFY(result.overwritten && result.removed);
        QCOMPARE(observer.corrupted, corrupt);
        if (corrupt)
            QCOMPARE(result.verification, Verification::Differs);
        else
            QVERIFY(result.verification == Verification::Verified ||
                    result.verification == Verification::VerifiedThroughCache);
    }

    // Without the option nothing is read back.
    void readBackIsOffByDefault() {
        m_world->writeFile("a.bin", "a");
        RecordingStatus status;
        QCOMPARE(FileShredder(status).shred(m_world->path("a.bin")).verification,
                 Verification::NotAsked);
    }

    // The files of a series on one device share what is known of its mount and its queue;
    // a single shred asks afresh.
    void seriesAsksAboutTheStorageOnce() {
        FakeProbe probe;
        probe.magic = 0xEF53;
        probe.mount = {"ext4", "/dev/sdz1", "rw"};
        probe.device = {true, false, true};
        RecordingStatus status;
        FileShredder shredder(status);
        shredder.setStorageProbe(probe);
        shredder.setBatchAge(std::chrono::hours(1));  // one batch, however slow the machine
        QList<ShredResult> results;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("docs/%1.txt").arg(i);
            m_world->writeFile(name, "secret");
            shredder.shredListed(ListedFile::atPath(m_world->path(name)),
                                 [&](const ShredResult& result) { results << result; });
        }
        shredder.finishBatch();
        QCOMPARE(results.size(), 3);
        for (const ShredResult& result : results) {
            QCOMPARE(result.reach.fileSystem, QStringLiteral("ext4"));
            QVERIFY(result.reach.has(Doubt::RemappingDevice) && result.reach.discard);
        }
        QCOMPARE(probe.mountsAsked, 1);
        QCOMPARE(probe.devicesAsked, 1);
        m_world->writeFile("docs/alone.txt", "secret");
        QVERIFY(shredder.shred(m_world->path("docs/alone.txt")).overwritten);
        QCOMPARE(probe.mountsAsked, 2);
    }

    // Real file systems, mounted for the test: what the kernel says about each, a reflinked
    // copy on btrfs, a hard link, and a read-back through each.
    void realFileSystems_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("second");  // "reflink", "hardlink" or nothing
        QTest::addColumn<int>("doubts");      // besides the device's
        QTest::addColumn<int>("outcome");

        const int cow = int(Doubt::CopyOnWrite);
        QTest::newRow("tmpfs") << "tmpfs"
                               << "" << int(Doubt::RamBacked)
                               << int(ShredReport::Outcome::MaySurvive);
        QTest::newRow("ext4") << "ext4"
                              << "" << 0 << int(ShredReport::Outcome::InPlace);
        QTest::newRow("ext4 data=journal")
            << "ext4,data=journal"
            << "" << int(Doubt::DataJournal) << int(ShredReport::Outcome::MaySurvive);
        QTest::newRow("ext4 hard link")
            << "ext4"
            << "hardlink" << 0 << int(ShredReport::Outcome::NotOverwritten);
        QTest::newRow("btrfs") << "btrfs"
                               << "" << cow << int(ShredReport::Outcome::MaySurvive);
        QTest::newRow("btrfs reflinked copy") << "btrfs"
                                              << "reflink" << (cow | int(Doubt::SharedExtents))
                                              << int(ShredReport::Outcome::MaySurvive);
    }
    void realFileSystems() {
        QFETCH(QString, kind);
        QFETCH(QString, second);
        QFETCH(int, doubts);
        QFETCH(int, outcome);
        QString folder = m_world->path("mounted");
        // Without root, /dev/shm is a tmpfs of its own to borrow a folder of.
        QTemporaryDir shared(QStringLiteral("/dev/shm/dorvane-test-XXXXXX"));
        struct statfs shm {};
        if (kind == "tmpfs" && geteuid() != 0 && shared.isValid() &&
            statfs(QFile::encodeName(shared.path()).constData(), &shm) == 0 &&
            shm.f_type == 0x01021994)
            folder = shared.path();
        else if (const QString why = mount(kind, folder); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString file = folder + "/secret.txt";
        const QByteArray content(300000, 's');
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(content) == content.size());
        written.close();
        if (second == "reflink")
            QVERIFY(run("cp", {"--reflink=always", file, folder + "/copy.txt"}));
        if (second == "hardlink")
            QCOMPARE(link(QFile::encodeName(file).constData(),
                          QFile::encodeName(folder + "/other.txt").constData()),
                     0);
        QVERIFY(run("sync", {}));

        RecordingStatus status;
        FileShredder shredder(status);
        shredder.setVerification(true);
        const ShredResult result = shredder.shred(file);
        ShredReport report;
        report.note(file, result);

        QVERIFY(!QFile::exists(file));
        QCOMPARE(report.count(ShredReport::Outcome(outcome)), 1);
        if (outcome == int(ShredReport::Outcome::NotOverwritten)) {
            QCOMPARE(result.kept, KeptReason::HardLinked);
            QFile other(folder + "/other.txt");
            QVERIFY(other.open(QIODevice::ReadOnly));
            QCOMPARE(other.readAll(), content);
            return;
        }
        QCOMPARE(result.reach.doubts & ~std::uint16_t(Doubt::RemappingDevice), doubts);
        QVERIFY2(result.verification == Verification::Verified ||
                     (kind == "tmpfs" && result.verification == Verification::VerifiedThroughCache),
                 qPrintable(report.text()));
        if (second == "reflink")
            QCOMPARE(QFile(folder + "/copy.txt").size(), content.size());
    }
};

QTEST_GUILESS_MAIN(tst_ShredReport)
#include "tst_shredreport.moc"
