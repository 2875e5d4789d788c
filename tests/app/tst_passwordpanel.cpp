#include <QLineEdit>
#include <QTest>

#include <QApplication>
#include <QLabel>

#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "binding/PasswordPanel.h"
#include "settings/PasswordStore.h"
#include "window/LabelButton.h"
#include "window/Panels.h"

namespace {

// The main window's general panels, the password panel among them, bound to a temporary world.
struct PanelFixture {
    TestWorld world;
    ScriptedDialogs dialogs;
    PasswordStore store{world.paths().passwordFile()};
    QWidget window;
    std::unique_ptr<PasswordPanel> panel;

    PanelFixture() {
        window.resize(531, 409);
        Panels::addGeneralPanels(&window);
        window.findChild<QWidget*>("pctInfo(5)")->raise();
        panel = std::make_unique<PasswordPanel>(window, store, dialogs);
    }
    template <typename T>
    T* find(const char* name) const {
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void type(const char* name, const QString& text) { find<QLineEdit>(name)->setText(text); }
    void click(const char* name) { QTest::mouseClick(find<LabelButton>(name), Qt::LeftButton); }
};

}  // namespace

class TestPasswordPanel : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void savePasswordClick_data() {
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("reentered");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        QTest::newRow("saved as typed") << "Abc"
                                        << "ABC"
                                        << "Password is saved" << true;
        QTest::newRow("mismatch") << "Abc"
                                  << "Abd"
                                  << "Check Re-Entered Password" << false;
    }
    void savePasswordClick() {
        QFETCH(QString, newText);
        QFETCH(QString, reentered);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        PanelFixture fixture;
        fixture.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
        fixture.type("txtPasswordNew", newText);
        fixture.type("txtPasswordRe", reentered);
        fixture.find<QLineEdit>("txtPasswordNew")->setFocus();

        fixture.click("lblSavePassword");
        QCOMPARE(fixture.dialogs.texts(), QStringList{message});
        QCOMPARE(fixture.store.isPasswordStored(), stored);
        if (stored) {
            QVERIFY(fixture.store.verify(newText));
            QVERIFY(!fixture.store.verify(reentered));
        } else {
            QCOMPARE(QApplication::focusWidget(), fixture.find<QLineEdit>("txtPasswordRe"));
        }
    }

    void wrongOldPasswordKeepsTheStoredOne() {
        PanelFixture fixture;
        QString error;
        QVERIFY(fixture.store.save("Old", &error));
        fixture.type("txtPasswordOld", "old");
        fixture.type("txtPasswordNew", "New");
        fixture.type("txtPasswordRe", "New");
        QCOMPARE(fixture.panel->SavePassword(), PasswordChange::Outcome::WrongOldPassword);
        QVERIFY(fixture.store.verify("Old"));
    }

    void noPasswordNotice() {
        PanelFixture fixture;
        QLabel* notice = fixture.find<QLabel>("lblnopass");
        fixture.panel->showNoPasswordNotice();
        QVERIFY(!notice->isHidden());
        // A file that cannot be read still counts as a stored password.
        fixture.world.writeFile("data/dorvane/system/log.txt", "damaged");
        fixture.panel->showNoPasswordNotice();
        QVERIFY(notice->isHidden());
    }
};

QTEST_MAIN(TestPasswordPanel)
#include "tst_passwordpanel.moc"
