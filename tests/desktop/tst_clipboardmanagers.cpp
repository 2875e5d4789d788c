#include <QDBusConnection>
#include <QFile>
#include <QtTest>

#include "PrivateBus.h"
#include "TestWorld.h"
#include "desktop/ClipboardManagers.h"
#include "desktop/ClipboardWithHistories.h"

namespace {

// The managers' history files, as each writes them: Klipper's history2.lst (a checksum, then a
// QDataStream of its version and items; klipper/historymodel.cpp), GPaste's <history>.xml
// (libgpaste/core/gpaste-storage-backend-xml) and CopyQ's per-tab item files (copyq_tab_<tab
// in base64>.dat, QDataStream; src/item/serialize.cpp). Only their presence matters here.
const QByteArray kKlipper = QByteArray::fromHex("1c2b3d4e0000001e000000084b00440045003500");
const QByteArray kGPaste =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<history version=\"2.0\">\n"
    "  <item kind=\"Text\" uuid=\"8d6f\" date=\"1700000000\"><value><![CDATA[secret]]></value>"
    "</item>\n</history>\n";
const QByteArray kCopyq = QByteArray::fromHex("0000000100000003");

// A running manager on the test's bus: records the methods called on it.
class FakeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.klipper.klipper")
  public:
    QStringList calls;
  public Q_SLOTS:
    void clearClipboardHistory() { calls << "clearClipboardHistory"; }
};

class FakeGPaste : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.GPaste2")
  public:
    QStringList calls;
  public Q_SLOTS:
    QStringList ListHistories() { return {"history", "work"}; }
    void EmptyHistory(const QString& name) { calls << "EmptyHistory " + name; }
};

// Counts its clears; with a refusal, it keeps what it holds, as a desktop may.
class RecordingClipboard : public Clipboard {
  public:
    bool clear(QString* whyNot) override {
        ++clears;
        *whyNot = refusal;
        return refusal.isEmpty();
    }
    int clears = 0;
    QString refusal;
};

void writeHistories(const TestWorld& world) {
    world.writeFile("data/klipper/history2.lst", kKlipper);
    world.writeFile("data/gpaste/history.xml", kGPaste);
    world.writeFile("data/gpaste/work.xml", kGPaste);
    world.writeFile("config/copyq/copyq_tab_JmNsaXBib2FyZA==.dat", kCopyq);
    world.writeFile("config/copyq/copyq.conf", "[Options]\nmaxitems=200\n");
    world.writeFile("data/klipper/other", "kept");
}

}  // namespace

class ClipboardManagersTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void historyFilesRemoved();
    void historiesEmptiedWhenTheDesktopKeepsItsClipboard();
    void linkOrFolderLeftAlone_data();
    void linkOrFolderLeftAlone();
    void runningManagersAsked();
};

void ClipboardManagersTest::historyFilesRemoved() {
    TestWorld world;
    writeHistories(world);
    RecordingClipboard system;
    ClipboardManagers managers(world.path("data"), world.configHome(), QDBusConnection(""));
    ClipboardWithHistories clipboard(system, managers);
    QString whyNot;
    QVERIFY(clipboard.clear(&whyNot));

    QCOMPARE(system.clears, 1);
    QCOMPARE(clipboard.lastError(), QString());
    for (const QString gone :
         {"data/klipper/history2.lst", "data/gpaste/history.xml", "data/gpaste/work.xml",
          "config/copyq/copyq_tab_JmNsaXBib2FyZA==.dat"})
        QVERIFY2(!QFileInfo::exists(world.path(gone)), qPrintable(gone));
    QCOMPARE(world.readFile("config/copyq/copyq.conf"), "[Options]\nmaxitems=200\n");
    QCOMPARE(world.readFile("data/klipper/other"), "kept");
}

// The desktop's refusal is told; what the managers kept of earlier copies goes all the same.
void ClipboardManagersTest::historiesEmptiedWhenTheDesktopKeepsItsClipboard() {
    TestWorld world;
    writeHistories(world);
    RecordingClipboard system;
    system.refusal = "the desktop kept it";
    ClipboardManagers managers(world.path("data"), world.configHome(), QDBusConnection(""));
    ClipboardWithHistories clipboard(system, managers);
    QString whyNot;
    QVERIFY(!clipboard.clear(&whyNot));
    QCOMPARE(whyNot, QString("the desktop kept it"));
    QCOMPARE(clipboard.lastError(), QString());
    QVERIFY(!QFileInfo::exists(world.path("data/klipper/history2.lst")));
    QVERIFY(!QFileInfo::exists(world.path("data/gpaste/history.xml")));
}

void ClipboardManagersTest::linkOrFolderLeftAlone_data() {
    QTest::addColumn<bool>("link");
    QTest::newRow("link") << true;
    QTest::newRow("folder") << false;
}

void ClipboardManagersTest::linkOrFolderLeftAlone() {
    QFETCH(bool, link);
    TestWorld world;
    writeHistories(world);
    QFile::remove(world.path("data/gpaste/history.xml"));
    world.writeFile("elsewhere/history.xml", kGPaste);
    if (link)
        QVERIFY(QFile::link(world.path("elsewhere/history.xml"),
                            world.path("data/gpaste/history.xml")));
    else
        QVERIFY(QDir().mkpath(world.path("data/gpaste/history.xml")));
    ClipboardManagers managers(world.path("data"), world.configHome(), QDBusConnection(""));
    QString error;
    QVERIFY(!managers.clear(&error));
    QVERIFY(error.contains(world.path("data/gpaste/history.xml")));
    QCOMPARE(world.readFile("elsewhere/history.xml"), kGPaste);
    QVERIFY(QFileInfo(world.path("data/gpaste/history.xml")).isSymLink() == link);
    QVERIFY(QFileInfo::exists(world.path("elsewhere/history.xml")));
    // The others are emptied all the same.
    QVERIFY(!QFileInfo::exists(world.path("data/klipper/history2.lst")));
    QVERIFY(!QFileInfo::exists(world.path("data/gpaste/work.xml")));
}

void ClipboardManagersTest::runningManagersAsked() {
    PrivateBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon did not start");
    QDBusConnection klipperSide = bus.connect("klipper");
    QDBusConnection gpasteSide = bus.connect("gpaste");
    FakeManager klipper;
    FakeGPaste gpaste;
    QVERIFY(klipperSide.registerService("org.kde.klipper"));
    QVERIFY(klipperSide.registerObject("/klipper", &klipper, QDBusConnection::ExportAllSlots));
    QVERIFY(gpasteSide.registerService("org.gnome.GPaste"));
    QVERIFY(
        gpasteSide.registerObject("/org/gnome/GPaste", &gpaste, QDBusConnection::ExportAllSlots));

    TestWorld world;
    ClipboardManagers managers(world.path("data"), world.configHome(), bus.connect("dorvane"));
    QString error;
    QVERIFY2(managers.clear(&error), qPrintable(error));
    QCOMPARE(klipper.calls, QStringList{"clearClipboardHistory"});
    QCOMPARE(gpaste.calls, (QStringList{"EmptyHistory history", "EmptyHistory work"}));
}

QTEST_GUILESS_MAIN(ClipboardManagersTest)
#include "tst_clipboardmanagers.moc"
