#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "ShredReportText.h"
#include "TestWorld.h"
#include "binding/SearchPanel.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "shredding/SearchFigures.h"
#include "views/Controls.h"
#include "window/LabelButton.h"
#include "window/MainWindowUi.h"

namespace {

using CountingReport = RecordingStatus;

// The whole window's controls on a bare widget, the search panels bound to a temporary world.
struct SearchFixture {
    TestWorld world;
    ScriptedDialogs dialogs;
    CountingReport status;
    QWidget window;
    WorkStop stop;
    QList<WindowPanel> panels;
    std::unique_ptr<SearchPanel> panel;

    explicit SearchFixture(const QByteArray& patterns) {
        world.writeFile("program/SearchPattern.txt", patterns);
        MainWindowUi::setup(&window);
        panel = std::make_unique<SearchPanel>(
            window, world.paths(), dialogs, status, [this](WindowPanel n) { panels.append(n); },
            stop);
        panel->CheckFileExists();
        panel->FillPatternList();
    }
    template <typename T>
    T* find(const QString& name) const {
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    void click(const char* name) { find<LabelButton>(name)->click(); }
    QTreeWidget* patterns() const { return find<QTreeWidget>("lstPattern"); }
    QTreeWidget* results() const { return find<QTreeWidget>("LV1"); }
    QStringList patternItems() const {
        QStringList texts;
        for (int i = 0; i < patterns()->topLevelItemCount(); ++i)
            texts.append(patterns()->topLevelItem(i)->text(0));
        return texts;
    }
    void clickPattern(int row) {
        QTreeWidget* list = patterns();
        const QRect place = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    QByteArray patternFile() const { return world.readFile("program/SearchPattern.txt"); }
    QString text(const char* label) const { return find<QLabel>(label)->text(); }
};

}  // namespace

class TestSearchPanel : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void listShowsTheLinesUpToTheFirstEmptyOne() {
        SearchFixture fixture(" *.tmp\r\n~*\r\n\r\n*.bak");
        QCOMPARE(fixture.patternItems(), QStringList({" *.tmp", "~*"}));
        QCOMPARE(fixture.patterns()->columnCount(), 1);
    }

    void missingPatternFileIsCreatedEmpty() {
        TestWorld world;
        ScriptedDialogs dialogs;
        CountingReport status;
        QWidget window;
        MainWindowUi::setup(&window);
        WorkStop stop;
        SearchPanel panel(
            window, world.paths(), dialogs, status, [](WindowPanel) {}, stop);
        panel.CheckFileExists();
        panel.FillPatternList();
        QVERIFY(QFile::exists(world.programFile("SearchPattern.txt")));
        QCOMPARE(control<QTreeWidget>(&window, "lstPattern")->topLevelItemCount(), 0);
    }

    void addModifyAndRemove() {
        SearchFixture fixture("*.tmp\r\n*.bak");
        fixture.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        auto* box = fixture.find<QLineEdit>("txtPattern");

        box->setText("*.TMP ");
        fixture.click("lbladd");
        box->setText("~*");
        fixture.click("lbladd");
        QCOMPARE(fixture.dialogs.texts(), QStringList{"You have already this Pattern in the List"});
        QCOMPARE(fixture.patternFile(), QByteArray("*.tmp\r\n*.bak\r\n~*"));
        QCOMPARE(fixture.patternItems(), QStringList({"*.tmp", "*.bak", "~*"}));
        QCOMPARE(box->text(), QString());

        fixture.clickPattern(0);
        QCOMPARE(box->text(), QString("*.tmp"));
        fixture.dialogs.answerInput("*.old");
        fixture.click("lblModify");
        QCOMPARE(fixture.patternFile(), QByteArray("*.old\r\n*.bak\r\n~*\r\n"));
        QCOMPARE(box->text(), QString());

        fixture.clickPattern(1);
        QCOMPARE(box->text(), QString("*.bak"));
        fixture.click("lblRemove");
        QCOMPARE(fixture.patternFile(), QByteArray("*.old\r\n~*\r\n"));
        QCOMPARE(fixture.patternItems(), QStringList({"*.old", "~*"}));
        QCOMPARE(fixture.dialogs.shown().size(), 2);  // the duplicate and the input box
    }

    void refusals_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("selectFirst");
        QTest::addColumn<QString>("message");
        QTest::newRow("add with an empty box") << "lbladd" << false << "Please Input Some Pattern";
        QTest::newRow("modify without a selection")
            << "lblModify" << false << "You Must Select a pattern to Modify";
        QTest::newRow("modify, answer cancelled")
            << "lblModify" << true << "You Must Specify a pattern";
        QTest::newRow("remove without a click")
            << "lblRemove" << false << "Please Select a pattern to Delete";
    }
    void refusals() {
        QFETCH(QString, button);
        QFETCH(bool, selectFirst);
        QFETCH(QString, message);
        SearchFixture fixture("*.tmp\r\n*.bak");
        fixture.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
        if (selectFirst)
            fixture.clickPattern(0);
        fixture.click(qPrintable(button));
        QCOMPARE(fixture.dialogs.texts().last(), message);
        QCOMPARE(fixture.dialogs.shown().last().icon, DialogIcon::None);
        QCOMPARE(fixture.patternFile(), QByteArray("*.tmp\r\n*.bak"));
        if (button == "lbladd")
            QCOMPARE(QApplication::focusWidget(), fixture.find<QLineEdit>("txtPattern"));
    }

    void searchThenCleanTheTickedResults() {
        SearchFixture fixture("*.tmp");
        fixture.world.writeFile("drive/top/sub/a.tmp", QByteArray(524288, 'a'));
        fixture.world.writeFile("drive/top/b.tmp", QByteArray(524288, 'b'));
        fixture.world.writeFile("drive/top/c.txt", "c");
        const QDateTime stamp(QDate(2021, 5, 6), QTime(17, 8, 9));
        QFile touched(fixture.world.path("drive/top/sub/a.tmp"));
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
        touched.close();

        fixture.click("lblstart");
        QTreeWidget* results = fixture.results();
        QCOMPARE(results->columnCount(), 4);
        QCOMPARE(results->topLevelItemCount(), 2);
        QTreeWidgetItem* first = results->topLevelItem(0);
        QCOMPARE(first->text(0), QString("a.tmp"));
        QCOMPARE(first->text(1), fixture.world.path("drive/top/sub/a.tmp"));
        QCOMPARE(first->text(2), QString("524288"));
        QCOMPARE(first->text(3), SearchFigures::GeneralDate()(stamp));
        QCOMPARE(first->checkState(0), Qt::Checked);
        QCOMPARE(results->topLevelItem(1)->checkState(0), Qt::Checked);
        QCOMPARE(fixture.text("lblFilesFound"), QString("Files Found: 2"));
        QCOMPARE(fixture.text("lblSpaceWasted"), QString("Used Space: 1.00 MB"));
        QVERIFY(fixture.text("lblFileSearchProgress").startsWith("Searching: "));
        QCOMPARE(fixture.text("lblHeading(17)"), QString("Search Results"));
        QCOMPARE(fixture.text("lblSubHeading(17)"), QString("You Can select and delete Files"));
        QCOMPARE(fixture.dialogs.texts(), QStringList{"Search Completed..."});
        QCOMPARE(fixture.panels, QList<WindowPanel>{WindowPanel::SearchResults});
        QVERIFY(fixture.find<QWidget>("pctMenu(0)")->isEnabled());

        first->setCheckState(0, Qt::Unchecked);
        fixture.dialogs.answerQuestion(true);
        fixture.click("lblDelete");
        QVERIFY(QFile::exists(fixture.world.path("drive/top/sub/a.tmp")));
        QVERIFY(!QFile::exists(fixture.world.path("drive/top/b.tmp")));
        QCOMPARE(fixture.status.deleted, 1);
        QCOMPARE(beforeShredReport(fixture.dialogs.texts().last()),
                 QString("Total Files deleted:1\r\n----------------------------\r\n"
                         "Total Space Saved:0.50 MB"));
        QCOMPARE(results->topLevelItemCount(), 0);
        QCOMPARE(fixture.panels,
                 (QList<WindowPanel>{WindowPanel::SearchResults, WindowPanel::Search}));
        QVERIFY(fixture.find<QWidget>("lblDelete")->isEnabled());
        QVERIFY(fixture.find<QWidget>("lblCancel")->isEnabled());
    }

    // A click on Cancel while the walk lets events through stops it; a click on Start File
    // Search meanwhile starts nothing.
    void cancelClickedDuringTheSearch() {
        SearchFixture fixture("*.tmp");
        for (const char* top : {"a", "b", "c", "d"}) {
            for (int i = 0; i < 3; ++i)
                fixture.world.writeFile(QString("drive/%1/in/%2.tmp").arg(top).arg(i), "x");
        }
        fixture.panel->search().setEventInterval(0);
        bool sideBarDisabledMeanwhile = false;
        QTimer clicker;
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            if (!fixture.text("lblFileSearchProgress").startsWith("Searching: "))
                return;
            sideBarDisabledMeanwhile = !fixture.find<QWidget>("pctMenu(0)")->isEnabled();
            clicker.stop();
            fixture.click("lblstart");
            fixture.click("lblCancel");
        });
        clicker.start(0);

        fixture.click("lblstart");

        QVERIFY(sideBarDisabledMeanwhile);
        QCOMPARE(fixture.results()->topLevelItemCount(), 3);  // one top-level folder's
        QCOMPARE(fixture.dialogs.texts(), QStringList{"Search Completed..."});
        QVERIFY(fixture.find<QWidget>("pctMenu(0)")->isEnabled());
    }

    void cleanAutomaticallyHidesCleanDuringTheSearch() {
        SearchFixture fixture("*.tmp");
        fixture.world.writeFile("drive/top/a.tmp", "a");
        fixture.find<QAbstractButton>("chkAutoClean")->setChecked(true);
        fixture.panel->search().setEventInterval(0);
        bool hiddenMeanwhile = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            hiddenMeanwhile |= fixture.find<QWidget>("lblDelete")->isHidden();
        });
        watcher.start(0);
        fixture.dialogs.answerQuestion(true);

        fixture.click("lblstart");

        QVERIFY(hiddenMeanwhile);
        QVERIFY(!fixture.find<QWidget>("lblDelete")->isHidden());
        QVERIFY(!QFile::exists(fixture.world.path("drive/top/a.tmp")));
        QCOMPARE(fixture.text("lblFilesFound"), QString("Files Deleted: 1"));
        QCOMPARE(beforeShredReport(fixture.dialogs.texts().last()),
                 QString("Files deleted Successfully"));
        QCOMPARE(fixture.results()->topLevelItemCount(), 0);
        QCOMPARE(fixture.panels,
                 (QList<WindowPanel>{WindowPanel::SearchResults, WindowPanel::Search}));
    }
};

QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
