#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include "gui/QtClipboard.h"

// Runs only on the offscreen platform, whose clipboard lives inside this process: a test must
// never empty the user's own clipboard.
class TestClipboard : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("needs the offscreen platform");
    }

    void clearEmptiesClipboardAndSelection() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText("copied secret", QClipboard::Clipboard);
        if (clipboard->supportsSelection())
            clipboard->setText("selected secret", QClipboard::Selection);
        QCOMPARE(clipboard->text(QClipboard::Clipboard), QString("copied secret"));

        QString whyNot;
        QVERIFY(QtClipboard().clear(&whyNot));

        QVERIFY(clipboard->text(QClipboard::Clipboard).isEmpty());
        QVERIFY(clipboard->text(QClipboard::Selection).isEmpty());
    }

    void clearingAnEmptyClipboardKeepsItEmpty() {
        QString whyNot;
        QVERIFY(QtClipboard().clear(&whyNot));
        QVERIFY(QtClipboard().clear(&whyNot));
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void onWaylandOnlyTheWindowInFrontMayClear_data() {
        QTest::addColumn<bool>("inFront");
        QTest::newRow("a window of ours in front") << true;
        QTest::newRow("no window of ours in front") << false;
    }

    // The compositor drops a change from a client without the keyboard focus without a word:
    // the clear must not be told as done.
    void onWaylandOnlyTheWindowInFrontMayClear() {
        QFETCH(bool, inFront);
        QWindow window;
        if (inFront) {
            window.show();
            window.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        QCOMPARE(QGuiApplication::focusWindow() != nullptr, inFront);
        QString whyNot;
        QCOMPARE(QtClipboard("wayland").clear(&whyNot), inFront);
        QCOMPARE(whyNot.contains("Wayland"), !inFront);
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
