#include <QAccessible>
#include <QTest>

#include "WindowFixture.h"

namespace {

const QByteArray kMinimalPmIni =
    "[Clean]\r\nPopupSecurity0=False\r\nPopupSecurity1=True\r\n"
    "PopupSecurity2=False\r\nBlockingRule0=True\r\n"
    "BlockingRule1=False\r\nAddToWhiteList=False\r\n"
    "AddToBlackList=True\r\n";

// Whether the tree below node holds the interface of target.
bool leadsTo(QAccessibleInterface* node, const QObject* target) {
    if (node == nullptr)
        return false;
    if (node->object() == target)
        return true;
    for (int i = 0; i < node->childCount(); ++i) {
        if (leadsTo(node->child(i), target))
            return true;
    }
    return false;
}

}  // namespace

// What the window shows at run time is what assistive technology reads.
class TestAccessibility : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void labelsSayWhatTheyShow_data() {
        QTest::addColumn<QString>("label");        // objectName; status bar panels by key
        QTest::addColumn<QString>("action");       // what changes it
        QTest::addColumn<QString>("description");  // what the label is, beside its text
        QTest::newRow("clean status") << "lblProgressIndicator"
                                      << "clean"
                                      << "Cleaning status";
        // The listing replaces the status; what is shown is what is read.
        QTest::newRow("clean preview") << "lblProgressIndicator"
                                       << "preview"
                                       << "Cleaning status";
        QTest::newRow("files counter") << "lblNumberOfFilesDeleted"
                                       << "clean"
                                       << "Number of Files Deleted Permanently";
        QTest::newRow("last scan") << "lblDateOfLastScan"
                                   << "clean"
                                   << "Last System Scan On";
        QTest::newRow("last scan panel") << "lastscan"
                                         << "clean"
                                         << "Date and Time of last clean of your PC";
        QTest::newRow("search progress") << "lblFileSearchProgress"
                                         << "search" << QString();
        QTest::newRow("files found") << "lblFilesFound"
                                     << "search" << QString();
        QTest::newRow("space") << "lblSpaceWasted"
                               << "search" << QString();
        QTest::newRow("blocker state") << "lblPopupBlockerStatus"
                                       << "popup" << QString();
        QTest::newRow("blocker panel") << "popup"
                                       << "popup"
                                       << "Popup Blocking Status";
    }
    void labelsSayWhatTheyShow() {
        QFETCH(QString, label);
        QFETCH(QString, action);
        QFETCH(QString, description);
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        fixture.world.writeFile("program/SearchPattern.txt", "*.tmp\r\n");
        // An ampersand is no mnemonic here: it is read as it is shown.
        fixture.world.writeFile("drive/Tom & Jerry/episode.tmp", "x");
        MainWindow& window = fixture.start();
        QLabel* shown = fixture.find<QLabel>(label);
        const QString before = shown->text();

        if (action == "clean") {
            fixture.dialogs.answerQuestion(true);  // clean; the restart is answered No
            fixture.click("lblCleanMyComputer");
        } else if (action == "preview") {
            window.showPanel(WindowPanel::CleanStatus);
            fixture.click("lblPreview");
            QVERIFY2(shown->text().contains("Tom & Jerry"), qPrintable(shown->text()));
        } else if (action == "search") {
            window.showPanel(WindowPanel::Search);
            fixture.click("lblstart");
        } else {
            window.showPanel(WindowPanel::PopupConfiguration);
            fixture.click("cmdChangePopupStatus");
        }

        QVERIFY2(shown->text() != before, qPrintable(shown->text()));
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(shown);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), shown->text());
        QCOMPARE(spoken->text(QAccessible::Description), description);
    }

    // The status text lies in a box that scrolls: a screen reader going through the window
    // still comes to it, and the box says what it is.
    void statusTextIsReachedThroughItsBox() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        MainWindow& window = fixture.start();
        window.showPanel(WindowPanel::CleanStatus);
        QAccessibleInterface* box =
            QAccessible::queryAccessibleInterface(fixture.find<QWidget>("scrProgressIndicator"));
        QVERIFY(box);
        QCOMPARE(box->text(QAccessible::Name), QString("Cleaning status"));
        QVERIFY(leadsTo(QAccessible::queryAccessibleInterface(&window), box->object()));
        QVERIFY(leadsTo(box, fixture.find<QLabel>("lblProgressIndicator")));
    }

    void mainWindowIsAWindow() {
        WindowFixture fixture;
        fixture.writePmIni(kMinimalPmIni);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&fixture.start());
        QVERIFY(spoken);
        QCOMPARE(spoken->role(), QAccessible::Window);
        QCOMPARE(spoken->text(QAccessible::Name), QString("Dorvane"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
