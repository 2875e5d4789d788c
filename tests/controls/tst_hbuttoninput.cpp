#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

#include "HButtonFixture.h"

namespace {

// A shown, active window with three buttons in a row, the middle one under test.
struct ButtonRow {
    ButtonRow() {
        window.resize(300, 60);
        for (int i = 0; i < 3; ++i) {
            auto* button = new HButton(&window);
            button->setObjectName(QStringLiteral("OBarButtons(%1)").arg(i));
            button->setGeometry(10 + 90 * i, 10, 80, 30);
            buttons << button;
        }
        window.show();
        window.activateWindow();
    }
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    HButton& button() { return *buttons[1]; }

    QWidget window;
    QList<HButton*> buttons;
};

void sendKey(QWidget& widget, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&widget, &event);
}

const QPoint kInside(40, 15);

}  // namespace

class TestHButtonInput : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void click_data() {
        QTest::addColumn<Qt::MouseButton>("mouseButton");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("takesFocus");
        QTest::addColumn<bool>("menuStyle");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("mouseUps");
        QTest::newRow("press and release inside")
            << Qt::LeftButton << kInside << true << false << 1 << 1;
        QTest::newRow("release outside")
            << Qt::LeftButton << QPoint(95, 15) << true << false << 0 << 1;
        QTest::newRow("release on the left edge")
            << Qt::LeftButton << QPoint(0, 15) << true << false << 0 << 1;
        QTest::newRow("release below")
            << Qt::LeftButton << QPoint(40, 30) << true << false << 0 << 1;
        QTest::newRow("right button") << Qt::RightButton << kInside << true << false << 0 << 1;
        QTest::newRow("without the focus") << Qt::LeftButton << kInside << false << false << 0 << 0;
        QTest::newRow("menu style, no focus")
            << Qt::LeftButton << kInside << false << true << 1 << 1;
    }
    void click() {
        QFETCH(Qt::MouseButton, mouseButton);
        QFETCH(QPoint, release);
        QFETCH(bool, takesFocus);
        QFETCH(bool, menuStyle);
        QFETCH(int, clicks);
        QFETCH(int, mouseUps);
        ButtonRow row;
        QVERIFY(row.ready());
        HButton& button = row.button();
        button.setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
        button.setMenuStyle(menuStyle);
        QSignalSpy click(&button, &HButton::Click);
        QSignalSpy down(&button, &HButton::MouseDown);
        QSignalSpy up(&button, &HButton::MouseUp);
        QTest::mousePress(&button, mouseButton, {}, kInside);
        QCOMPARE(down.count(), 1);
        QCOMPARE(button.hasFocus(), takesFocus);
        if (mouseButton == Qt::LeftButton && (takesFocus || menuStyle)) {
            QCOMPARE(button.state(), HButtonState::Down);
        }
        QTest::mouseRelease(&button, mouseButton, {}, release);
        QCOMPARE(click.count(), clicks);
        QCOMPARE(up.count(), mouseUps);
        if (mouseUps > 0) {
            QCOMPARE(up.first().first().toInt(), mouseButton == Qt::LeftButton ? 1 : 2);
        }
    }

    void dragOutAndBack() {
        ButtonRow row;
        QVERIFY(row.ready());
        HButton& button = row.button();
        QTest::mousePress(&button, Qt::LeftButton, {}, kInside);
        QCOMPARE(button.state(), HButtonState::Down);
        QMouseEvent out(QEvent::MouseMove, QPointF(120, 15), button.mapToGlobal(QPointF(120, 15)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &out);
        QCOMPARE(button.state(), HButtonState::Over);  // the focus is shown
        QMouseEvent back(QEvent::MouseMove, QPointF(kInside), button.mapToGlobal(QPointF(kInside)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &back);
        QCOMPARE(button.state(), HButtonState::Down);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, kInside);
        QCOMPARE(button.state(), HButtonState::Over);
    }

    void pressKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    // Held down with auto-repeat, the key shows the button pressed and clicks once on release.
    void pressKeys() {
        QFETCH(int, key);
        ButtonRow row;
        QVERIFY(row.ready());
        HButton& button = row.button();
        button.setFocus();
        QVERIFY(button.hasFocus());
        QSignalSpy click(&button, &HButton::Click);
        sendKey(button, QEvent::KeyPress, key);
        QCOMPARE(button.state(), HButtonState::Down);
        for (int i = 0; i < 3; ++i) {
            sendKey(button, QEvent::KeyRelease, key, true);
            sendKey(button, QEvent::KeyPress, key, true);
        }
        QCOMPARE(click.count(), 0);
        QCOMPARE(button.state(), HButtonState::Down);
        sendKey(button, QEvent::KeyRelease, key);
        QCOMPARE(click.count(), 1);
        QCOMPARE(button.state(), HButtonState::Over);
    }

    void keyReleaseWithoutPressDoesNotClick() {
        ButtonRow row;
        QVERIFY(row.ready());
        row.button().setFocus();
        QSignalSpy click(&row.button(), &HButton::Click);
        sendKey(row.button(), QEvent::KeyRelease, Qt::Key_Space);
        QCOMPARE(click.count(), 0);
    }

    void mouseIgnoredWhileKeyHeld() {
        ButtonRow row;
        QVERIFY(row.ready());
        HButton& button = row.button();
        button.setFocus();
        sendKey(button, QEvent::KeyPress, Qt::Key_Space);
        QTest::mouseMove(&row.window, QPoint(200, 55));
        QCOMPARE(button.state(), HButtonState::Down);
    }

    void arrowsMoveFocus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("target");
        QTest::newRow("Right") << int(Qt::Key_Right) << 2;
        QTest::newRow("Down") << int(Qt::Key_Down) << 2;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0;
        QTest::newRow("Up") << int(Qt::Key_Up) << 0;
    }
    void arrowsMoveFocus() {
        QFETCH(int, key);
        QFETCH(int, target);
        ButtonRow row;
        QVERIFY(row.ready());
        row.button().setFocus();
        QTest::keyClick(&row.button(), Qt::Key(key));
        QVERIFY(row.buttons[target]->hasFocus());
        QCOMPARE(row.buttons[target]->state(), HButtonState::Over);
        QCOMPARE(row.button().state(), HButtonState::Out);
        QVERIFY(!row.button().focusShown());
    }

    void enterAndExit() {
        ButtonRow row;
        QVERIFY(row.ready());
        HButton& button = row.button();
        QSignalSpy enter(&button, &HButton::MouseEnter);
        QSignalSpy exit(&button, &HButton::MouseExit);
        const QPoint origin = button.pos();
        QTest::mouseMove(&row.window, origin + QPoint(0, 15));  // the left edge is not inside
        QCOMPARE(enter.count(), 0);
        QTest::mouseMove(&row.window, origin + QPoint(20, 15));
        QTest::mouseMove(&row.window, origin + QPoint(30, 15));
        QCOMPARE(enter.count(), 1);
        QCOMPARE(button.state(), HButtonState::Over);
        QTest::mouseMove(&row.window, QPoint(150, 55));
        QCOMPARE(exit.count(), 1);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(button.state(), HButtonState::Out);
    }

    void focusShowsOverAndBox() {
        ButtonRow row;
        QVERIFY(row.ready());
        HButton& button = row.button();
        button.setFocus();
        QVERIFY(button.focusShown());
        QCOMPARE(button.state(), HButtonState::Over);
        row.buttons[0]->setFocus();
        QVERIFY(!button.focusShown());
        QCOMPARE(button.state(), HButtonState::Out);
    }

    void accessKey_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("marked letter") << "&Help" << int(Qt::Key_H) << 1;
        QTest::newRow("marked digit") << "Level &2" << int(Qt::Key_2) << 1;
        QTest::newRow("another letter") << "&Help" << int(Qt::Key_E) << 0;
        QTest::newRow("ampersand before a blank")
            << " Search & Delete Files" << int(Qt::Key_D) << 0;
        QTest::newRow("ampersand before a blank, Alt+Space")
            << " Media Player & Kazaa" << int(Qt::Key_Space) << 0;
        QTest::newRow("doubled ampersand") << "Search &&Destroy" << int(Qt::Key_D) << 0;
    }
    void accessKey() {
        QFETCH(QString, caption);
        QFETCH(int, key);
        QFETCH(int, clicks);
        ButtonRow row;
        QVERIFY(row.ready());
        HButton& button = row.button();
        button.setCaption(caption);
        QSignalSpy click(&button, &HButton::Click);
        QTest::keyClick(&row.window, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(click.count(), clicks);
    }

    void screenReaderSeesAPushButton() {
        HButton button;
        button.setCaption(QStringLiteral(" Search & Delete Files"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Search & Delete Files"));
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QSignalSpy click(&button, &HButton::Click);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(click.count(), 1);
        button.setEnabled(false);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(click.count(), 1);
    }
};

QTEST_MAIN(TestHButtonInput)
#include "tst_hbuttoninput.moc"
