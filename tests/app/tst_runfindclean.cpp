#include <QProcess>
#include <QtTest>

#include "WindowFixture.h"

namespace {

const QByteArray kMinimalPmIni =
    "[Clean]\r\nPopupSecurity0=False\r\nPopupSecurity1=True\r\n"
    "PopupSecurity2=False\r\nBlockingRule0=True\r\n"
    "BlockingRule1=False\r\nAddToWhiteList=False\r\n"
    "AddToBlackList=True\r\n";

// The command-history key of GNOME Shell's schema (gnome-shell
// data/org.gnome.shell.gschema.xml.in) and Nemo's search history (nemo
// libnemo-private/org.nemo.gschema.xml).
const QByteArray kSchemas =
    "<schemalist>"
    "<schema id=\"org.gnome.shell\" path=\"/org/gnome/shell/\">"
    "<key name=\"command-history\" type=\"as\"><default>[]</default></key></schema>"
    "<schema id=\"org.nemo.search\" path=\"/org/nemo/search/\">"
    "<key name=\"search-file-history\" type=\"as\"><default>[]</default></key></schema>"
    "</schemalist>\n";

QString gsettings(const QStringList& arguments) {
    QProcess process;
    process.start("gsettings", arguments);
    process.waitForFinished(15000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

// The run and find boxes ticked in the window and Clean Now: the desktop's own readers (gsettings,
// the history files as KRunner, KFind and Xfce's finder read them) find nothing left.
class RunFindCleanTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanNowEmptiesTheDesktopsHistories() {
        WindowFixture fixture(WindowFixture::BrowserStores::Fake,
                              WindowFixture::DesktopLists::OfTheWorld);
        fixture.writePmIni(kMinimalPmIni);
        TestWorld& world = fixture.world;
        world.writeFile("data/krunnerstaterc",
                        "[PlasmaRunnerManager][History]\n"
                        "00000000-0000-0000-0000-000000000000=kate,ssh host\n");
        world.writeFile("cache/xfce4/appfinder/history", "xterm\n");
        world.writeFile("config/kfindrc", "[History]\nPatterns=*.pdf\n");
        world.writeFile("schemas/org.dorvane.test.gschema.xml", kSchemas);
        QCOMPARE(QProcess::execute("glib-compile-schemas", {world.path("schemas")}), 0);
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("GSETTINGS_SCHEMA_DIR", world.path("schemas").toUtf8());
        qputenv("XDG_DATA_DIRS", world.path("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", world.configHome().toUtf8());
        gsettings({"set", "org.gnome.shell", "command-history", "['gedit']"});
        gsettings({"set", "org.nemo.search", "search-file-history", "['invoice']"});

        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::Windows);
        fixture.click("chkWindowsDeleteRunHistory");
        fixture.click("chkWindowsDeleteFindHistory");
        fixture.dialogs.answerQuestion(true);
        fixture.click("OBarButtons(10)");

        QCOMPARE(gsettings({"get", "org.gnome.shell", "command-history"}), "@as []");
        QCOMPARE(gsettings({"get", "org.nemo.search", "search-file-history"}), "@as []");
        QCOMPARE(world.readFile("data/krunnerstaterc"), "[PlasmaRunnerManager][History]\n");
        QCOMPARE(world.readFile("cache/xfce4/appfinder/history"), QByteArray());
        QCOMPARE(world.readFile("config/kfindrc"), "[History]\n");
    }
};

QTEST_MAIN(RunFindCleanTest)
#include "tst_runfindclean.moc"
