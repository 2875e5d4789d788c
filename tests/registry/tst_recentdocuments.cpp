#include <QtTest>

#include "DesktopListFixtures.h"
#include "TestWorld.h"
#include "browser/LeftAloneStores.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/RegistryHelpers.h"
#include "registry/RegistryRoutines.h"
#include "registry/SqliteRegistryStore.h"

using namespace Registry;
using namespace DesktopListFixtures;

namespace {

const QString kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const QString kRecent = kExplorer + "\\RecentDocs";
const QString kXbel = "data/recently-used.xbel";
const QString kKde = "data/RecentDocuments/";

const QByteArray kKdeNotes = kdeEntry("$HOME/notes.txt", "notes.txt", "kate");
const QByteArray kKdeReport = kdeEntry("file:///home/u/report.odt", "report.odt", "calligra");

struct Fixture {
    Fixture() {
        QDir().mkpath(world.path("data"));
        registry = std::make_unique<ProviderRegistryStore>(store, providers.all());
    }
    TestWorld world;
    SqliteRegistryStore store{world.programFile("registry.db")};
    LeftAloneStores leftAlone;
    DesktopKeyProviders providers{world.paths(), leftAlone};
    std::unique_ptr<ProviderRegistryStore> registry;

    QStringList names() {
        RegistryRoutines routines(*registry, QProcessEnvironment());
        QStringList listed;
        for (const RegistryRoutines::ValueItem& item :
             routines.EnumRegistryValues(HKEY_CURRENT_USER, kRecent))
            listed << item.first;
        return listed;
    }
    bool keyExists() {
        RegistryRoutines routines(*registry, QProcessEnvironment());
        routines.setHKEY(HKEY_CURRENT_USER);
        routines.setKeyRoot(kExplorer);
        routines.setSubkey("RecentDocs");
        return routines.KeyExists();
    }
    void writeKde(const QString& name, const QByteArray& bytes) {
        world.writeFile(kKde + name, bytes);
    }
};

}  // namespace

class TestRecentDocuments : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listsTheDocumentsOfBothDesktops_data() {
        QTest::addColumn<bool>("gtk");
        QTest::addColumn<bool>("kde");
        QTest::addColumn<QStringList>("names");
        const QString notes = "file:///home/u/Notes%20%C3%A9t%C3%A9.txt";
        const QString report = "file:///home/u/report.odt";
        QTest::newRow("neither: no key") << false << false << QStringList{};
        QTest::newRow("GTK") << true << false << QStringList{notes, report};
        QTest::newRow("KDE, in file-name order")
            << false << true << QStringList{"$HOME/notes.txt", report};
        QTest::newRow("both: one value per document")
            << true << true << QStringList{notes, report, "$HOME/notes.txt"};
    }
    void listsTheDocumentsOfBothDesktops() {
        QFETCH(bool, gtk);
        QFETCH(bool, kde);
        QFETCH(QStringList, names);
        Fixture f;
        if (gtk)
            f.world.writeFile(kXbel, xbel({kXbelGedit, kXbelOffice}));
        if (kde) {
            f.writeKde("report.odt.desktop", kKdeReport);
            f.writeKde("notes.txt.desktop", kKdeNotes);
            f.writeKde("not-an-entry.txt", "x");
        }
        QCOMPARE(f.keyExists(), gtk || kde);
        QCOMPARE(f.names(), names);
    }

    // The cleaner deletes the key: every entry goes, everything else stays as it was.
    void deletingTheKeyEmptiesBothLists() {
        Fixture f;
        f.world.writeFile(kXbel, xbel({kXbelGedit, kXbelTotem, kXbelOffice}));
        f.writeKde("report.odt.desktop", kKdeReport);
        f.writeKde("notes.txt.desktop", kKdeNotes);
        f.writeKde("not-an-entry.txt", "x");
        DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER, kExplorer, "RecentDocs");
        QCOMPARE(f.world.readFile(kXbel), xbel({}));
        QCOMPARE(QDir(f.world.path(kKde)).entryList(QDir::Files), QStringList{"not-an-entry.txt"});
        QVERIFY(f.names().isEmpty());
        QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, kRecent), ERROR_SUCCESS);
    }

    void deletingAValueRemovesThatDocumentOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("xbelAfter");
        QTest::addColumn<QStringList>("kdeAfter");
        QTest::newRow("in both lists, other case")
            << "FILE:///home/u/report.odt" << xbel({kXbelGedit, kXbelTotem})
            << QStringList{"notes.txt.desktop"};
        QTest::newRow("in the middle of the xbel")
            << "file:///home/u/Videos/holiday.mp4" << xbel({kXbelGedit, kXbelOffice})
            << QStringList{"notes.txt.desktop", "report.odt.desktop"};
        QTest::newRow("KDE only") << "$HOME/notes.txt"
                                  << xbel({kXbelGedit, kXbelTotem, kXbelOffice})
                                  << QStringList{"report.odt.desktop"};
    }
    void deletingAValueRemovesThatDocumentOnly() {
        QFETCH(QString, name);
        QFETCH(QByteArray, xbelAfter);
        QFETCH(QStringList, kdeAfter);
        Fixture f;
        f.world.writeFile(kXbel, xbel({kXbelGedit, kXbelTotem, kXbelOffice}));
        f.writeKde("report.odt.desktop", kKdeReport);
        f.writeKde("notes.txt.desktop", kKdeNotes);
        RegistryRoutines routines(*f.registry, QProcessEnvironment());
        routines.setHKEY(HKEY_CURRENT_USER);
        routines.setKeyRoot(kExplorer);
        routines.setSubkey("RecentDocs");
        QCOMPARE(routines.DeleteValue(name), int(ERROR_SUCCESS));
        QCOMPARE(f.world.readFile(kXbel), xbelAfter);
        QCOMPARE(QDir(f.world.path(kKde)).entryList(QDir::Files), kdeAfter);
    }

    // A store that is a link or damaged is left exactly as it was, the deletion answers that the
    // store could not be cleaned, and the other desktop's list is cleaned all the same.
    void aStoreThatCannotBeCleanedIsLeftAlone_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a link at the xbel") << "xbel link";
        QTest::newRow("a damaged xbel") << "xbel damaged";
        QTest::newRow("an xbel that is not UTF-8") << "xbel latin1";
        QTest::newRow("a link at the KDE folder") << "kde link";
    }
    void aStoreThatCannotBeCleanedIsLeftAlone() {
        QFETCH(QString, fault);
        Fixture f;
        const QByteArray whole = xbel({kXbelGedit, kXbelOffice});
        QByteArray xbelBytes = whole;
        if (fault == "xbel damaged")
            xbelBytes = whole.left(whole.size() - 40);
        if (fault == "xbel latin1")
            xbelBytes = QByteArray(whole).replace("report.odt", "r\xe9port.odt");
        f.world.writeFile("elsewhere/recently-used.xbel", xbelBytes);
        f.world.writeFile("elsewhere/RecentDocuments/report.odt.desktop", kKdeReport);
        if (fault == "xbel link")
            QVERIFY(QFile::link(f.world.path("elsewhere/recently-used.xbel"), f.world.path(kXbel)));
        else
            f.world.writeFile(kXbel, xbelBytes);
        if (fault == "kde link")
            QVERIFY(QFile::link(f.world.path("elsewhere/RecentDocuments"),
                                f.world.path("data/RecentDocuments")));
        else
            f.writeKde("report.odt.desktop", kKdeReport);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not clean: .*"));
        QCOMPARE(f.registry->deleteKey(HKEY_CURRENT_USER, kRecent), ERROR_REGISTRY_IO_FAILED);
        QCOMPARE(f.world.readFile("elsewhere/recently-used.xbel"), xbelBytes);
        QVERIFY(QFile::exists(f.world.path("elsewhere/RecentDocuments/report.odt.desktop")));
        if (fault.startsWith("xbel")) {
            QCOMPARE(QFileInfo(f.world.path(kXbel)).isSymLink(), fault == "xbel link");
            QCOMPARE(f.world.readFile(kXbel), xbelBytes);
            QVERIFY(!QFile::exists(f.world.path(kKde + "report.odt.desktop")));
        } else {
            QCOMPARE(f.world.readFile(kXbel), xbel({}));
            QVERIFY(QFileInfo(f.world.path("data/RecentDocuments")).isSymLink());
        }
        // The key still exists: the damaged store still keeps its list.
        QVERIFY(f.keyExists());
    }

    // GTK's own reader, where Debian's python3-gi and GTK are installed: what GTK recorded is
    // gone after the clean, and GTK goes on recording into the emptied file.
    void gtkSeesNoItemsAfterTheClean() {
        if (!QFile::exists("/usr/bin/python3"))
            QSKIP("Debian's python3 is not installed");
        Fixture f;
        const auto gtk = [&](const QString& code) {
            QProcess python;
            QProcessEnvironment environment = f.world.environment();
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
            python.setProcessEnvironment(environment);
            python.start("/usr/bin/python3", {"-c",
                                              "import gi, sys\n"
                                              "gi.require_version('Gtk', '3.0')\n"
                                              "from gi.repository import Gtk, GLib\n"
                                              "m = Gtk.RecentManager.get_default()\n"
                                              "def add(uri):\n"
                                              "    d = Gtk.RecentData()\n"
                                              "    d.mime_type = 'text/plain'\n"
                                              "    d.app_name = 'gedit'\n"
                                              "    d.app_exec = 'gedit %u'\n"
                                              "    m.add_full(uri, d)\n" +
                                                  code +
                                                  "\nloop = GLib.MainLoop()\n"
                                                  "GLib.timeout_add(700, loop.quit)\n"
                                                  "loop.run()\n"
                                                  "print(len(m.get_items()))\n"});
            python.waitForFinished(30000);
            const QByteArray errors = python.readAllStandardError();
            return std::make_pair(python.exitCode() == 0 ? python.readAllStandardOutput().trimmed()
                                                         : QByteArray("failed"),
                                  errors);
        };
        const auto [added, addErrors] = gtk("add('file:///tmp/a.txt')\nadd('file:///tmp/b.txt')");
        if (added == "failed" && addErrors.contains("gi"))
            QSKIP("GTK's introspection data for python3 is not installed (gir1.2-gtk-3.0)");
        QCOMPARE(added, QByteArray("2"));
        QCOMPARE(f.names(), (QStringList{"file:///tmp/a.txt", "file:///tmp/b.txt"}));

        DeleteRegistryKey(*f.registry, HKEY_CURRENT_USER, kExplorer, "RecentDocs");
        QCOMPARE(gtk(QString()).first, QByteArray("0"));
        const auto [again, errors] = gtk("add('file:///tmp/c.txt')");
        QCOMPARE(again, QByteArray("1"));
        QVERIFY2(!errors.contains("WARNING") && !errors.contains("CRITICAL"), errors.constData());
        QCOMPARE(f.names(), QStringList{"file:///tmp/c.txt"});
    }
};

QTEST_GUILESS_MAIN(TestRecentDocuments)
#include "tst_recentdocuments.moc"
