#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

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

        QtClipboard().clear();

        QVERIFY(clipboard->text(QClipboard::Clipboard).isEmpty());
        QVERIFY(clipboard->text(QClipboard::Selection).isEmpty());
    }

    void clearingAnEmptyClipboardKeepsItEmpty() {
        QtClipboard().clear();
        QtClipboard().clear();
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
