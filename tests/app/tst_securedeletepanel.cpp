#include <QAccessible>
#include <QCheckBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include <unistd.h>

#include "HostileOperands.h"
#include "ScriptedDialogs.h"
#include "ShredReportText.h"
#include "TestWorld.h"
#include "binding/SecureDeletePanel.h"
#include "fs/WorkStop.h"
#include "views/WindowViews.h"
#include "window/LabelButton.h"
#include "window/MainWindowUi.h"

// The panel's controls in the window's own widget tree, driven as a user would.
class TestSecureDeletePanel : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<WidgetStatusReport> m_status;
    WorkStop m_stop;
    std::unique_ptr<SecureDeletePanel> m_panel;
    ScriptedDialogs m_dialogs;
    QList<WindowPanel> m_panels;

    template <typename T>
    T* find(const QString& name) {
        T* found = m_window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QTableWidget* grid() { return find<QTableWidget>("msfgFileToDelete"); }
    QStringList column(int index) {
        QStringList texts;
        for (int row = 0; row < grid()->rowCount(); ++row)
            texts.append(grid()->item(row, index)->text());
        return texts;
    }
    void dropUrls(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = grid()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }

  private Q_SLOTS:
    void init() {
        m_world = std::make_unique<TestWorld>();
        m_window = std::make_unique<QWidget>();
        MainWindowUi::setup(m_window.get());
        m_dialogs = ScriptedDialogs();
        m_panels.clear();
        m_status = std::make_unique<WidgetStatusReport>(*m_window);
        m_panel = std::make_unique<SecureDeletePanel>(
            *m_window, m_dialogs, *m_status, [this](WindowPanel panel) { m_panels.append(panel); },
            m_stop);
    }
    void cleanup() {
        m_panel.reset();
        m_status.reset();
        m_window.reset();
        m_world.reset();
    }

    // "Verify by reading back" starts unticked; ticked, "Delete Now" reads each file back and
    // the report says so. Screen readers hear the caption itself.
    void verifyCheckBoxReadsBack() {
        auto* verify = find<QCheckBox>("chkVerifyShred");
        QCOMPARE(verify->text(), QStringLiteral("Verify by reading back"));
        QVERIFY(!verify->isChecked());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(verify);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), verify->text());
        QVERIFY(!m_panel->list().verification());
        verify->click();
        QVERIFY(m_panel->list().verification());

        m_world->writeFile("victim.txt", "secret");
        m_panel->AddPathToDeleteList(m_world->path("victim.txt"));
        m_dialogs.answerQuestion(true);
        find<LabelButton>("lblDeleteNow")->click();

        QVERIFY(!QFileInfo::exists(m_world->path("victim.txt")));
        const QString shown = find<QLabel>("lblProgressIndicator")->text();
        QVERIFY2(shown.contains("\r\nVerified by reading back: 1\r\nVerification failed: 0"),
                 qPrintable(shown));
    }

    void gridShowsNumbersAndPaths() {
        QCOMPARE(grid()->horizontalHeaderItem(0)->text(), QStringLiteral("S.No"));
        QCOMPARE(grid()->horizontalHeaderItem(1)->text(), QStringLiteral("File"));
        QCOMPARE(grid()->rowCount(), 0);
        m_world->writeFile("top/sub/inner.txt", "x");
        m_world->writeFile("top/own.txt", "x");
        m_panel->AddPathToDeleteList(m_world->path("top"));
        QCOMPARE(column(0), QStringList({"1", "2"}));
        QCOMPARE(column(1),
                 QStringList({m_world->path("top/sub/inner.txt"), m_world->path("top/own.txt")}));
    }

    void removeTakesTheSelectedRow() {
        for (const char* path : {"/a", "/b", "/c"})
            m_panel->list().append(path);
        grid()->selectRow(1);
        m_dialogs.answerQuestion(true);
        find<LabelButton>("lblRemoveFileToDelete")->click();
        QCOMPARE(m_dialogs.texts(),
                 QStringList{"Are you sure you want to remove /b from this list?"});
        QCOMPARE(column(0), QStringList({"1", "2"}));
        QCOMPARE(column(1), QStringList({"/a", "/c"}));
    }

    void dropListsTheFirstFileOnly() {
        QVERIFY(grid()->viewport()->acceptDrops());
        dropUrls({QUrl::fromLocalFile("/x/first.txt"), QUrl::fromLocalFile("/x/second.txt"),
                  QUrl::fromLocalFile("/x/third.txt")});
        QCOMPARE(column(1), QStringList{"/x/first.txt"});
    }

    void browseAndDeleteNowThroughTheLabels() {
        m_world->writeFile("victim.txt", "secret");
        m_dialogs.answerOpenFile(m_world->path("victim.txt"));
        find<LabelButton>("lblBrowseFileToDelete")->click();
        QCOMPARE(column(1), QStringList{m_world->path("victim.txt")});
        m_dialogs.answerQuestion(true);
        find<LabelButton>("lblDeleteNow")->click();
        QCOMPARE(m_panels, QList<WindowPanel>{WindowPanel::CleanStatus});
        const QString shown = find<QLabel>("lblProgressIndicator")->text();
        QCOMPARE(beforeShredReport(shown), QStringLiteral("Finished Deleting 1 Files."));
        QVERIFY(shown.contains("\r\nNot overwritten: 0"));
        // Screen readers get the status too, the report with it, not only the box's name.
        QAccessibleInterface* spoken =
            QAccessible::queryAccessibleInterface(find<QLabel>("lblProgressIndicator"));
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), shown);
        QCOMPARE(find<QLabel>("lblNumberOfFilesDeleted")->text(), QStringLiteral("1"));
        QVERIFY(!QFileInfo::exists(m_world->path("victim.txt")));
        QCOMPARE(grid()->rowCount(), 1);
    }

    // A path handed over as a file manager or a later copy hands it, then "Delete Now": only
    // what was named changes, and the report says what became of it in the words of the
    // command line.
    void handedPathsReachOnlyThemselves_data() {
        QTest::addColumn<int>("row");
        const QList<hostile::Operand> operands = hostile::operands();
        for (int row = 0; row < operands.size(); ++row)
            QTest::addRow("%s", qPrintable(operands[row].row)) << row;
    }
    void handedPathsReachOnlyThemselves() {
        QFETCH(int, row);
        const hostile::Operand operand = hostile::operands()[row];
        const auto release = qScopeGuard([&] { hostile::tearDown(*m_world); });
        if (const QString why = hostile::setUp(*m_world, operand); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QMap<QString, QByteArray> before = hostile::userEntries(*m_world);
        // A later copy makes a relative path whole against its working folder.
        const QString handed = operand.operand.isEmpty()
                                   ? QString()
                                   : m_world->path(hostile::kWork) + '/' + operand.operand;
        m_panel->listHandedPath(handed);
        if (handed.isEmpty()) {
            QCOMPARE(grid()->rowCount(), 0);
            QVERIFY(m_panels.isEmpty());
            return;
        }
        for (const QString& path : column(1))
            QVERIFY2(!path.contains("/./") && !path.endsWith("/."), qPrintable(path));

        m_dialogs.answerQuestion(true);
        {
            // The other owner's file is shredded by the user it does not belong to.
            const bool asOtherUser = operand.entry == "theirs.txt";
            if (asOtherUser)
                QCOMPARE(::seteuid(hostile::kUser), 0);
            const auto back = qScopeGuard([&] {
                if (asOtherUser)
                    QCOMPARE(::seteuid(0), 0);
            });
            find<LabelButton>("lblDeleteNow")->click();
        }
        QCOMPARE(hostile::userEntries(*m_world), hostile::expectedAfter(before, operand.gone));
        const QString shown = find<QLabel>("lblProgressIndicator")->text();
        QVERIFY2(shown.contains(operand.said), qPrintable(shown));
        if (!operand.outcome.isEmpty())
            QVERIFY2(shown.contains(handed + " (") || shown.contains(handed + "\r\n"),
                     qPrintable(shown));
    }

    void handedPathIsListedOnItsPanel_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<WindowPanel>>("panels");
        QTest::addColumn<int>("rows");
        QTest::newRow("a path with blanks")
            << "/some where/a file.txt" << QList<WindowPanel>{WindowPanel::SecureDelete} << 1;
        QTest::newRow("the empty text") << QString() << QList<WindowPanel>{} << 0;
    }
    void handedPathIsListedOnItsPanel() {
        QFETCH(QString, path);
        QFETCH(QList<WindowPanel>, panels);
        QFETCH(int, rows);
        m_panel->listHandedPath(path);
        QCOMPARE(m_panels, panels);
        QCOMPARE(grid()->rowCount(), rows);
        if (rows)
            QCOMPARE(column(1), QStringList{path});
    }
};

QTEST_MAIN(TestSecureDeletePanel)
#include "tst_securedeletepanel.moc"
