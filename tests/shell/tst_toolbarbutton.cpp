#include <QtTest>

#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "registry/SqliteRegistryStore.h"
#include "shell/ShellRegistryRoutines.h"
#include "shell/ToolbarButton.h"

using namespace Registry;

class TestToolbarButton : public QObject {
    Q_OBJECT
  private:
    struct Fixture {
        explicit Fixture(const QString& programPath = "/opt/Dorvane Tools/dorvane")
            : button(routines, programPath, world.programFolder(),
                     ProductWebSite(world.programFolder())) {}
        TestWorld world;
        SqliteRegistryStore store{world.programFile("registry.db")};
        ScriptedDialogs dialogs;
        ShellRegistryRoutines routines{store, dialogs};
        ToolbarButton button;

        // A browser program file the registry names, as an installed browser leaves it.
        void installBrowser() {
            world.writeFile("browser/iexplore", "");
            QVERIFY(routines.SetStringValue(HKEY_LOCAL_MACHINE, ToolbarButton::BrowserAppPath, "*",
                                            world.path("browser/iexplore")));
        }
        QList<QPair<QString, QString>> storedValues() {
            QList<QPair<QString, QString>> values;
            Handle key = 0;
            if (store.openKey(HKEY_LOCAL_MACHINE, ToolbarButton::Key, KEY_READ, &key) !=
                ERROR_SUCCESS)
                return values;
            QString name;
            RegistryValue value;
            for (quint32 i = 0; store.enumValue(key, i, AnyRoom, &name, &value) == ERROR_SUCCESS;
                 ++i) {
                if (value.type == REG_SZ && value.data.endsWith('\0'))
                    values.append({name, QString::fromUtf8(value.data.chopped(1))});
            }
            store.closeKey(key);
            return values;
        }
    };

  private Q_SLOTS:
    void hiddenWithoutABrowserProgramFile_data() {
        QTest::addColumn<QString>("browserPath");
        QTest::newRow("no App Paths key") << QString();
        QTest::newRow("a file that is not there") << "browser/missing";
        QTest::newRow("a folder") << "browser";
    }
    void hiddenWithoutABrowserProgramFile() {
        QFETCH(QString, browserPath);
        Fixture f;
        f.world.writeFile("browser/other", "");
        if (!browserPath.isEmpty())
            QVERIFY(f.routines.SetStringValue(HKEY_LOCAL_MACHINE, ToolbarButton::BrowserAppPath,
                                              "*", f.world.path(browserPath)));
        f.button.AddIEToolbarButton();
        QCOMPARE(f.button.CheckIEToolbarButton(), ToolbarButton::BoxState::Hidden);
    }

    void tickedExactlyWhenTheKeyNamesTheButton_data() {
        QTest::addColumn<QString>("clsid");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("the button") << "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}" << true;
        QTest::newRow("one letter in lower case")
            << "{1fBA04EE-3024-11D2-8F1F-0000F87ABD16}" << false;
        QTest::newRow("another identifier") << "{1FBA04EE-3024-11D2-8F1F-0000F87ABD17}" << false;
        QTest::newRow("no key") << QString() << false;
    }
    void tickedExactlyWhenTheKeyNamesTheButton() {
        QFETCH(QString, clsid);
        QFETCH(bool, ticked);
        Fixture f;
        f.installBrowser();
        if (!clsid.isNull())
            QVERIFY(
                f.routines.SetStringValue(HKEY_LOCAL_MACHINE, ToolbarButton::Key, "CLSID", clsid));
        QCOMPARE(f.button.CheckIEToolbarButton(),
                 ticked ? ToolbarButton::BoxState::Ticked : ToolbarButton::BoxState::Unticked);
    }

    void tickingWritesEightValuesAndUntickingDeletesTheKey() {
        Fixture f;
        f.installBrowser();
        f.world.writeFile("program/site.ini", "[Product]\r\nWebSite=https://example.org/dv\r\n");
        f.button.apply(true);
        const QString icon = f.world.programFolder() + "/Tessivo.ico";
        const QList<QPair<QString, QString>> expected{
            {"ButtonText", "Clean"},
            {"CLSID", "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"},
            {"Default Visible", "Yes"},
            {"Exec", "/opt/Dorvane Tools/dorvane"},
            {"HotIcon", icon},
            {"Icon", icon},
            {"MenuStatusBar",
             "Dorvane : Clean all traces of your Internet Explorer Surfing... "
             "Securely. Visit https://example.org/dv"},
            {"MenuText", "&Dorvane"}};
        QCOMPARE(f.storedValues(), expected);
        QCOMPARE(f.button.CheckIEToolbarButton(), ToolbarButton::BoxState::Ticked);

        f.button.apply(false);
        Handle key = 0;
        QCOMPARE(f.store.openKey(HKEY_LOCAL_MACHINE, ToolbarButton::Key, KEY_READ, &key),
                 ERROR_FILE_NOT_FOUND);
        QCOMPARE(f.button.CheckIEToolbarButton(), ToolbarButton::BoxState::Unticked);

        f.button.apply(true);
        QCOMPARE(f.storedValues(), expected);
    }

    void execCarriesNoExtension_data() {
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("exec");
        QTest::newRow("no extension") << "/usr/bin/dorvane"
                                      << "/usr/bin/dorvane";
        QTest::newRow("an extension") << "/opt/Dorvane 2.1/dorvane.bin"
                                      << "/opt/Dorvane 2.1/dorvane";
        QTest::newRow("two dots") << "/opt/dv/dor.vane.exe"
                                  << "/opt/dv/dor.vane";
    }
    void execCarriesNoExtension() {
        QFETCH(QString, programPath);
        QFETCH(QString, exec);
        Fixture f(programPath);
        f.button.AddIEToolbarButton();
        QCOMPARE(f.routines.QueryStringValue(HKEY_LOCAL_MACHINE, ToolbarButton::Key, "Exec", ""),
                 exec);
    }
};

QTEST_GUILESS_MAIN(TestToolbarButton)
#include "tst_toolbarbutton.moc"
