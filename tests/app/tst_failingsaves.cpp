#include <QLineEdit>
#include <QTest>

#include <cerrno>

#include "KeptFiles.h"
#include "WindowFixture.h"
#include "fs/AtomicWriteFault.h"
#include "settings/PasswordStore.h"

// Every file the program writes, with every step of its atomic replacement failing in turn:
// the old content stays whole, no temporary file is left, and the user is told.

namespace {

enum class Action { Close, AddPattern, SaveHomePage, SavePassword, AddContextMenu };

struct Target {
    const char* row;
    QString path;  // relative to the world
    Action action;
    // Something the message that tells the user must contain.
    QString told;
    // Whether the system's reason is part of what the user is told.
    bool reasonShown;
};

const QString kPasswordFile = "data/dorvane/system/log.txt";

QList<Target> targets() {
    const QString rightClick = "An error occured while attempting to set key default value.";
    return {
        {"pm.ini", "program/pm.ini", Action::Close, "The settings could not be saved in ", true},
        {"whitelist.ini", "program/whitelist.ini", Action::Close,
         "The settings could not be saved in ", true},
        {"blacklist.ini", "program/blacklist.ini", Action::Close,
         "The settings could not be saved in ", true},
        {"SearchPattern.txt", "program/SearchPattern.txt", Action::AddPattern,
         "The patterns could not be saved: ", true},
        {"HomePage.txt", "program/HomePage.txt", Action::SaveHomePage,
         "could not be saved for the next start: ", true},
        {"password file", kPasswordFile, Action::SavePassword, "The password could not be saved.",
         true},
        {"Nautilus script", "data/nautilus/scripts/Permanently delete this file",
         Action::AddContextMenu, rightClick, false},
        {"KDE service menu",
         "data/kio/servicemenus/dorvane-permanently-delete-files-folders.desktop",
         Action::AddContextMenu, rightClick, false},
        {"Thunar actions", "config/Thunar/uca.xml", Action::AddContextMenu, rightClick, false},
    };
}

const struct {
    const char* name;
    AtomicWriteFault::Step step;
    int code;
} kSteps[] = {
    {"open", AtomicWriteFault::Step::Create, EACCES},
    {"write", AtomicWriteFault::Step::Write, ENOSPC},
    {"fsync", AtomicWriteFault::Step::Sync, EIO},
    {"rename", AtomicWriteFault::Step::Rename, EBUSY},
};

}  // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(AtomicWriteFault::Step)

class TestFailingSaves : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void oldContentStaysWholeAndTheUserIsTold_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("reasonShown");
        QTest::addColumn<AtomicWriteFault::Step>("step");
        QTest::addColumn<int>("code");
        for (const Target& target : targets()) {
            for (const auto& step : kSteps) {
                QTest::addRow("%s, %s fails", target.row, step.name)
                    << target.path << target.action << target.told << target.reasonShown
                    << step.step << step.code;
            }
        }
    }

    void oldContentStaysWholeAndTheUserIsTold() {
        QFETCH(QString, path);
        QFETCH(Action, action);
        QFETCH(QString, told);
        QFETCH(bool, reasonShown);
        QFETCH(AtomicWriteFault::Step, step);
        QFETCH(int, code);

        WindowFixture fixture;
        TestWorld& world = fixture.world;
        QCOMPARE(world.paths().passwordFile(), world.path(kPasswordFile));
        writeKeptFiles(world);
        QString error;
        QVERIFY(PasswordStore(world.paths().passwordFile()).save("old", &error));
        world.writeFile("data/nautilus/scripts/Permanently delete this file", "#!/bin/sh\n");
        world.writeFile("data/kio/servicemenus/dorvane-permanently-delete-files-folders.desktop",
                        "[Desktop Entry]\nType=Service\n");
        world.writeFile("config/Thunar/uca.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n");
        const QByteArray before = snapshotOf(world.path(path));
        QVERIFY(before.startsWith("file"));

        fixture.start();
        fixture.window->finalShow();
        QVERIFY(fixture.dialogs.shown().isEmpty());
        {
            const AtomicWriteFault fault(step, code, "/" + QFileInfo(path).fileName());
            switch (action) {
                case Action::Close:
                    fixture.dialogs.answerQuestion(true);
                    fixture.window->close();
                    break;
                case Action::AddPattern:
                    fixture.find<QLineEdit>("txtPattern")->setText("*.new");
                    fixture.find<LabelButton>("lbladd")->click();
                    break;
                case Action::SaveHomePage:
                    fixture.find<QLineEdit>("txtHomeURL")->setText("https://new.example/");
                    fixture.find<LabelButton>("lblSave")->click();
                    break;
                case Action::SavePassword:
                    fixture.find<QLineEdit>("txtPasswordOld")->setText("old");
                    fixture.find<QLineEdit>("txtPasswordNew")->setText("new");
                    fixture.find<QLineEdit>("txtPasswordRe")->setText("new");
                    fixture.find<LabelButton>("lblSavePassword")->click();
                    break;
                case Action::AddContextMenu:
                    QVERIFY(!fixture.box("chkAddToRightClickMenu")->isChecked());
                    fixture.click("chkAddToRightClickMenu");
                    break;
            }
        }

        QCOMPARE(snapshotOf(world.path(path)), before);
        QCOMPARE(temporaryFilesIn(world), QStringList());
        const QStringList texts = fixture.dialogs.texts();
        const auto tellsTheUser = [&](const QString& text) {
            return text.contains(told) && (!reasonShown || text.contains(qt_error_string(code)));
        };
        QVERIFY2(std::any_of(texts.begin(), texts.end(), tellsTheUser),
                 qPrintable(texts.join(" | ")));
    }

    void temporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart() {
        WindowFixture fixture;
        TestWorld& world = fixture.world;
        writeKeptFiles(world);
        const QStringList folders{"program",
                                  "data/dorvane/system",
                                  "config/autostart",
                                  "data/nautilus/scripts",
                                  "data/kio/servicemenus",
                                  "config/Thunar"};
        for (const QString& folder : folders) {
            world.writeFile(folder + "/.dorvane-4f7k2.tmp", "half a file");
            world.writeFile(folder + "/notes.tmp", "the user's");
        }
        fixture.start();
        QCOMPARE(temporaryFilesIn(world), QStringList());
        for (const QString& folder : folders)
            QCOMPARE(world.readFile(folder + "/notes.tmp"), QByteArray("the user's"));
        for (const KeptFile& file : keptFiles())
            QCOMPARE(world.readFile("program/" + file.name), file.content);
    }
};

QTEST_MAIN(TestFailingSaves)
#include "tst_failingsaves.moc"
