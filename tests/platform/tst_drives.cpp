#include <QtTest>

#include "TestWorld.h"
#include "platform/Drives.h"

class tst_Drives : public QObject {
    Q_OBJECT

  private slots:
    void environmentNarrowsTheDrives_data();
    void environmentNarrowsTheDrives();
    void volumesAUserWouldCallDrives_data();
    void volumesAUserWouldCallDrives();
    void mountedVolumesLeaveOutSystemFolders();
};

void tst_Drives::environmentNarrowsTheDrives_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one") << "/tmp/a" << QStringList{"/tmp/a"};
    QTest::newRow("two in order") << "/b:/a" << QStringList{"/b", "/a"};
    QTest::newRow("blanks kept") << "/my drive" << QStringList{"/my drive"};
    QTest::newRow("empty parts dropped") << ":/a::/b:" << QStringList{"/a", "/b"};
    QTest::newRow("set but empty means none") << "" << QStringList{};
}

void tst_Drives::environmentNarrowsTheDrives() {
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    TestWorld world;
    QProcessEnvironment environment = world.environment();
    environment.insert("DORVANE_DRIVES", value);
    QCOMPARE(Drives(environment).roots(), expected);
}

void tst_Drives::volumesAUserWouldCallDrives_data() {
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("expected");

    QTest::newRow("root") << "/" << QByteArray("ext4") << QByteArray("/dev/sda2") << false << true;
    QTest::newRow("home") << "/home" << QByteArray("btrfs") << QByteArray("/dev/nvme0n1p3") << false
                          << true;
    QTest::newRow("usb stick") << "/media/ann/STICK" << QByteArray("vfat")
                               << QByteArray("/dev/sdb1") << false << true;
    QTest::newRow("read-only disc")
        << "/media/ann/CD" << QByteArray("iso9660") << QByteArray("/dev/sr0") << true << true;
    QTest::newRow("network") << "/mnt/share" << QByteArray("nfs4") << QByteArray("srv:/share")
                             << false << true;
    QTest::newRow("tmpfs") << "/tmp" << QByteArray("tmpfs") << QByteArray("tmpfs") << false
                           << false;
    QTest::newRow("proc") << "/proc" << QByteArray("proc") << QByteArray("proc") << false << false;
    QTest::newRow("below sys") << "/sys/fs/pstore" << QByteArray("ext4") << QByteArray("x") << false
                               << false;
    QTest::newRow("below run") << "/run/media/ann/STICK" << QByteArray("vfat")
                               << QByteArray("/dev/sdb1") << false << false;
    QTest::newRow("runner not run")
        << "/runner" << QByteArray("ext4") << QByteArray("/dev/sdc1") << false << true;
    QTest::newRow("snap") << "/snap/core/1" << QByteArray("squashfs") << QByteArray("/dev/loop3")
                          << true << false;
    QTest::newRow("read-only loop image")
        << "/mnt/image" << QByteArray("ext4") << QByteArray("/dev/loop0") << true << false;
    QTest::newRow("writable loop image")
        << "/mnt/image" << QByteArray("ext4") << QByteArray("/dev/loop0") << false << true;
    QTest::newRow("document portal")
        << "/home/ann/doc" << QByteArray("fuse.portal") << QByteArray("portal") << false << false;
}

void tst_Drives::volumesAUserWouldCallDrives() {
    QFETCH(QString, mountPoint);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, device);
    QFETCH(bool, readOnly);
    QFETCH(bool, expected);
    QCOMPARE(Drives::isUserVolume(mountPoint, type, device, readOnly), expected);
}

// Only lists mount points; nothing is walked.
void tst_Drives::mountedVolumesLeaveOutSystemFolders() {
    QProcessEnvironment environment;
    const QStringList roots = Drives(environment).roots();
    for (const QString& root : roots) {
        for (const QString system : {"/proc", "/sys", "/dev", "/run"})
            QVERIFY2(root != system && !root.startsWith(system + '/'), qPrintable(root));
    }
}

QTEST_GUILESS_MAIN(tst_Drives)
#include "tst_drives.moc"
