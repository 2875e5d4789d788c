#include <QProcess>
#include <QTableWidget>
#include <QUrl>
#include <QtTest>

#include "WindowFixture.h"
#include "desktop/PosixShellText.h"
#include "shell/ShellRegistryRoutines.h"
#include "shell/ToolbarButton.h"

namespace {

const QString kScript = "data/nautilus/scripts/Permanently delete this file";
const QString kFolderScript = "data/nautilus/scripts/Permanently Delete Files";
const QString kServiceMenu = "data/kio/servicemenus/dorvane-permanently-delete-this-file.desktop";
const QString kFolderServiceMenu =
    "data/kio/servicemenus/dorvane-permanently-delete-files-folders.desktop";
const QString kThunarActions = "config/Thunar/uca.xml";

// Whether a registry message of the entries was shown.
bool registryMessageShown(const WindowFixture& fixture) {
    for (const ScriptedDialogs::Shown& shown : fixture.dialogs.shown())
        if (shown.title == QLatin1String("DLL/OCX Register"))
            return true;
    return false;
}

QString setup(const WindowFixture& fixture) {
    return fixture.userSettings.values.value("Dorvane/99887/SETUP", "absent");
}

bool entryFilesExist(const TestWorld& world) {
    for (const QString& file : {kScript, kFolderScript, kServiceMenu, kFolderServiceMenu})
        if (!QFileInfo(world.path(file)).isExecutable())
            return false;
    return QFile::exists(world.path(kThunarActions));
}

// The commands of our Thunar actions, by name.
QHash<QString, QString> thunarCommands(const QByteArray& text) {
    QHash<QString, QString> commands;
    QXmlStreamReader reader(text);
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        QString name, command;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("name"))
                name = reader.readElementText();
            else if (reader.name() == QLatin1String("command"))
                command = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        commands.insert(name, command);
    }
    return commands;
}

QStringList listedFiles(const WindowFixture& fixture) {
    const auto* grid = fixture.find<QTableWidget>("msfgFileToDelete");
    QStringList files;
    for (int row = 0; row < grid->rowCount(); ++row)
        files << (grid->item(row, 1) ? grid->item(row, 1)->text() : QString());
    files.sort();
    return files;
}

}  // namespace

class TestShellPanel : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firstStart() {
        WindowFixture fixture;
        fixture.start();
        QVERIFY(!fixture.box("chkAddToRightClickMenu")->isChecked());
        QVERIFY(fixture.box("chkAddToIEToolbar")->isHidden());
        QVERIFY(fixture.box("chkAddToIEToolbar")->isChecked());
        QCOMPARE(setup(fixture), QString("absent"));
        QVERIFY(!QFile::exists(fixture.world.path(kScript)));
        QVERIFY(!registryMessageShown(fixture));
    }

    void startUpStates_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("button");
        QTest::newRow("entries chosen, a browser without the button") << "1" << true << false;
        QTest::newRow("not chosen, the button installed") << "0" << true << true;
        QTest::newRow("a stored choice that is no number") << "on" << false << false;
    }
    void startUpStates() {
        QFETCH(QString, stored);
        QFETCH(bool, browser);
        QFETCH(bool, button);
        WindowFixture fixture;
        fixture.userSettings.setValue("Dorvane", "99887", "SETUP", stored);
        ScriptedDialogs dialogs;
        ShellRegistryRoutines routines(fixture.registry, dialogs);
        if (browser) {
            fixture.world.writeFile("browser/iexplore", "");
            routines.SetStringValue(Registry::HKEY_LOCAL_MACHINE, ToolbarButton::BrowserAppPath,
                                    "*", fixture.world.path("browser/iexplore"));
        }
        if (button)
            routines.SetStringValue(Registry::HKEY_LOCAL_MACHINE, ToolbarButton::Key, "CLSID",
                                    ToolbarButton::ButtonClsid);
        fixture.start();
        QCOMPARE(fixture.box("chkAddToRightClickMenu")->isChecked(), stored == "1");
        QCOMPARE(fixture.box("chkAddToIEToolbar")->isHidden(), !browser);
        if (browser)
            QCOMPARE(fixture.box("chkAddToIEToolbar")->isChecked(), button);
    }

    void tickingAddsTheEntriesAndUntickingKeepsThem() {
        WindowFixture fixture;
        fixture.start();
        fixture.click("chkAddToRightClickMenu");
        QCOMPARE(setup(fixture), QString("1"));
        QVERIFY(entryFilesExist(fixture.world));
        const QHash<QString, QString> commands =
            thunarCommands(fixture.world.readFile(kThunarActions));
        QCOMPARE(commands.value("Permanently delete this file"),
                 QString("'/opt/Dorvane Tools/dorvane' %f"));
        QCOMPARE(commands.value("Permanently Delete Files"),
                 QString("'/opt/Dorvane Tools/dorvane' %f"));

        fixture.click("chkAddToRightClickMenu");
        QCOMPARE(setup(fixture), QString("0"));
        QVERIFY(entryFilesExist(fixture.world));
        QVERIFY(!registryMessageShown(fixture));
    }

    void closingAppliesTheBoxes_data() {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    void closingAppliesTheBoxes() {
        QFETCH(bool, ticked);
        WindowFixture fixture;
        fixture.world.writeFile(
            kThunarActions,
            "<?xml encoding=\"UTF-8\" version=\"1.0\"?>\n<actions>\n<action>"
            "<name>Theirs</name><unique-id>1</unique-id></action>\n</actions>\n");
        fixture.userSettings.setValue("Dorvane", "99887", "SETUP", "1");
        fixture.start();
        fixture.click("chkAddToRightClickMenu");
        fixture.click("chkAddToRightClickMenu");
        const QByteArray actions = fixture.world.readFile(kThunarActions);
        if (!ticked)
            fixture.click("chkAddToRightClickMenu");

        fixture.dialogs.answerQuestion(true);
        QVERIFY(fixture.window->close());
        QCOMPARE(setup(fixture), QString(ticked ? "1" : "0"));
        QVERIFY(entryFilesExist(fixture.world));
        QCOMPARE(fixture.world.readFile(kThunarActions), actions);
        QCOMPARE(thunarCommands(actions).keys().size(), 3);
        // The hidden toolbar box keeps its design tick, and the close applies it.
        ScriptedDialogs dialogs;
        ShellRegistryRoutines routines(fixture.registry, dialogs);
        QCOMPARE(routines.QueryStringValue(Registry::HKEY_LOCAL_MACHINE, ToolbarButton::Key,
                                           "CLSID", ""),
                 QString(ToolbarButton::ButtonClsid));
    }

    void appNameOpensTheWebSiteOrTheAboutBox_data() {
        QTest::addColumn<QByteArray>("siteIni");
        QTest::addColumn<QString>("opened");  // empty: the About box instead
        QTest::newRow("no setting") << QByteArray() << QString();
        QTest::newRow("empty setting") << QByteArray("[Product]\r\nWebSite=\r\n") << QString();
        QTest::newRow("set") << QByteArray("[Product]\r\nWebSite=www.example.org/dv\r\n")
                             << "http://www.example.org/dv";
        QTest::newRow("not a web address")
            << QByteArray("[Product]\r\nWebSite=file:///etc/passwd\r\n") << QString();
    }
    void appNameOpensTheWebSiteOrTheAboutBox() {
        QFETCH(QByteArray, siteIni);
        QFETCH(QString, opened);
        WindowFixture fixture;
        if (!siteIni.isEmpty())
            fixture.world.writeFile("program/site.ini", siteIni);
        fixture.start();
        QLabel* appName = fixture.find<KeyedStatusBar>("StatusBar1")->panel("appname");
        QTest::mouseClick(appName, Qt::RightButton);
        QTest::mouseClick(fixture.find<KeyedStatusBar>("StatusBar1")->panel("lastscan"),
                          Qt::LeftButton);
        QVERIFY(fixture.webSite.opened.isEmpty());
        fixture.dialogs.clear();  // whatever the start-up had to say
        QTest::mouseClick(appName, Qt::LeftButton);
        QCOMPARE(fixture.webSite.opened,
                 opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
        if (!opened.isEmpty()) {
            QVERIFY(fixture.dialogs.shown().isEmpty());
            return;
        }
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        const ScriptedDialogs::Shown about = fixture.dialogs.shown().first();
        QCOMPARE(about.title, QString("About Dorvane"));
        QCOMPARE(about.icon, DialogIcon::Information);
        const QString world = fixture.world.root();
        QCOMPARE(about.text,
                 "Dorvane " DORVANE_VERSION
                 "\nCleans the traces of your computer's use, shreds "
                 "files and blocks pop-up windows.\n\nCopyright The Dorvane developers.\n"
                 "Licence: GNU General Public License, version 3 or any later version "
                 "(GPL-3.0-or-later).\nThis is free software: you are free to change and "
                 "redistribute it. There is NO WARRANTY, to the extent permitted by law.\n\n"
                 "Program folder: " +
                     world +
                     "/program\n"
                     "Password file: " +
                     world +
                     "/data/dorvane/system/log.txt\n"
                     "Start at login: " +
                     world + "/config/autostart/Dorvane.desktop");
    }

    // What a file manager runs for a folder reaches the running program, which lists the tree.
    void anEntryListsAFolderInTheRunningProgram_data() {
        QTest::addColumn<QString>("fileManager");
        QTest::newRow("Nautilus") << "Nautilus";
        QTest::newRow("Thunar") << "Thunar";
    }
    void anEntryListsAFolderInTheRunningProgram() {
        QFETCH(QString, fileManager);
        const QString binary = qEnvironmentVariable("DORVANE_BINARY");
        QVERIFY2(QFile::exists(binary), "DORVANE_BINARY is not set");
        WindowFixture fixture;
        TestWorld& world = fixture.world;
        QDir().mkpath(world.path("Dorvane Tools"));
        QVERIFY(QFile::link(binary, world.path("Dorvane Tools/dorvane")));
        fixture.services.programPath = world.path("Dorvane Tools/dorvane");
        fixture.start();
        fixture.click("chkAddToRightClickMenu");

        const QString folder = world.path("My Files");
        for (const char* name : {"a.txt", "b c.txt", "sub/d.txt"})
            world.writeFile("My Files/" + QString::fromLatin1(name), "x");

        QProcessEnvironment environment = world.environment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(environment);
        if (fileManager == "Nautilus") {
            environment.insert("NAUTILUS_SCRIPT_SELECTED_URIS",
                               QString::fromLatin1(QUrl::fromLocalFile(folder).toEncoded()) + "\n");
            process.setProcessEnvironment(environment);
            process.start(world.path(kFolderScript), {});
        } else {
            QString command =
                thunarCommands(world.readFile(kThunarActions)).value("Permanently Delete Files");
            command.replace("%f", PosixShellText::quote(folder));
            process.start("/bin/sh", {"-c", command});
        }
        QVERIFY(process.waitForStarted());
        const QStringList expected{folder + "/a.txt", folder + "/b c.txt", folder + "/sub/d.txt"};
        QTRY_COMPARE_WITH_TIMEOUT(listedFiles(fixture), expected, 30000);
        QCOMPARE(fixture.window->frontPanel(), WindowPanel::SecureDelete);
        process.waitForFinished(10000);
    }
};

QTEST_MAIN(TestShellPanel)
#include "tst_shellpanel.moc"
