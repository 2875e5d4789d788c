#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "settings/PasswordStore.h"
#include "window/LabelButton.h"
#include "window/LoginDialog.h"

namespace {

// A world whose password file holds the given line, or the hash of a password.
struct LoginWorld {
    TestWorld world;
    PasswordStore store{world.paths().passwordFile()};
    ScriptedDialogs dialogs;

    void storeHash(const QString& password) {
        QString error;
        QVERIFY2(store.save(password, &error), qPrintable(error));
    }
    void storeLine(const QByteArray& line) {
        world.writeFile("data/dorvane/system/log.txt", line + "\r\n");
    }
};

QLineEdit* passwordBox(const LoginDialog& login) {
    return login.findChild<QLineEdit*>("txtPassword");
}

void clickOk(const LoginDialog& login) {
    QTest::mouseClick(login.findChild<LabelButton*>("Lblok"), Qt::LeftButton);
}

}  // namespace

class TestLoginDialog : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void looksAsDesigned() {
        LoginWorld login;
        LoginDialog dialog(login.store, login.dialogs);
        QCOMPARE(dialog.objectName(), QString("frmLogin"));
        QCOMPARE(dialog.windowTitle(), QString("Dorvane: Login"));
        QCOMPARE(dialog.size(), QSize(250, 103));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(passwordBox(dialog)->echoMode(), QLineEdit::Password);

        QStringList texts;
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        texts.sort();
        QCOMPARE(texts, (QStringList{"      Cancel", "      Ok",
                                     "&Password:", "Please enter your password:"}));
        for (const QLabel* label : labels) {
            if (label->text() == "&Password:")
                QCOMPARE(label->buddy(), passwordBox(dialog));
            if (label->text() == "Please enter your password:")
                QVERIFY(label->font().bold());
        }
        QVERIFY(dialog.findChild<LabelButton*>("LblCancel"));
        for (const char* line : {"Line2", "Line3", "Line4", "Line5"})
            QVERIFY(dialog.findChild<QWidget*>(line)->isHidden());
    }

    // A wrong password, or any password against a damaged file, is refused and selected for
    // the next try; a damaged file is said to be so.
    void wrongPasswordIsRefusedAndSelected_data() {
        QTest::addColumn<QByteArray>("line");  // empty: the hash of "Secret"
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("damaged");
        const QByteArray tail = "$" + QByteArray(22, 'A') + "$" + QByteArray(43, 'A');
        QTest::newRow("other case") << QByteArray() << "secret" << false;
        QTest::newRow("blank added") << QByteArray() << "Secret " << false;
        QTest::newRow("empty") << QByteArray() << "" << false;
        QTest::newRow("scrambled keeps its end blanks out")
            << QByteArray("6&&vw&& 4") << "  pq  " << false;
        QTest::newRow("damaged file") << QByteArray("garbage") << "" << true;
        QTest::newRow("hash asking for 4 GiB")
            << "$argon2id$v=19$m=4194304,t=2,p=1" + tail << "Secret" << true;
        QTest::newRow("hash asking for many passes")
            << "$argon2id$v=19$m=65536,t=1000000,p=1" + tail << "Secret" << true;
    }
    void wrongPasswordIsRefusedAndSelected() {
        QFETCH(QByteArray, line);
        QFETCH(QString, entered);
        QFETCH(bool, damaged);
        LoginWorld login;
        if (line.isEmpty())
            login.storeHash("Secret");
        else
            login.storeLine(line);
        LoginDialog dialog(login.store, login.dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), passwordBox(dialog));
        QTest::keyClicks(passwordBox(dialog), entered);

        clickOk(dialog);
        QCOMPARE(login.dialogs.shown().size(), 1);
        const ScriptedDialogs::Shown& shown = login.dialogs.shown().first();
        QCOMPARE(shown.text, damaged ? QString("The password file is damaged.")
                                     : QString("Invalid Password, try again!"));
        QCOMPARE(shown.title, QString("Login"));
        QCOMPARE(shown.icon, damaged ? DialogIcon::Warning : DialogIcon::None);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.LoginSucceeded());
        QCOMPARE(QApplication::focusWidget(), passwordBox(dialog));
        QCOMPARE(passwordBox(dialog)->selectedText(), entered);
        QCOMPARE(passwordBox(dialog)->cursorPosition(), entered.size());

        // The next try types over the whole entry.
        QTest::keyClicks(passwordBox(dialog), "x");
        QCOMPARE(passwordBox(dialog)->text(), QString("x"));
    }

    void rightPasswordLogsIn_data() {
        QTest::addColumn<QByteArray>("line");  // empty: the hash of the password
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("hash") << QByteArray() << " Secret " << false;
        QTest::newRow("empty hash") << QByteArray() << "" << false;
        QTest::newRow("Enter in the box") << QByteArray() << "Secret" << true;
        QTest::newRow("scrambled") << QByteArray("6&&vw&& 4") << "pq" << false;
        QTest::newRow("scrambled empty") << QByteArray("7 4") << "" << false;
    }
    void rightPasswordLogsIn() {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        QFETCH(bool, byEnter);
        LoginWorld login;
        if (line.isEmpty())
            login.storeHash(password);
        else
            login.storeLine(line);
        LoginDialog dialog(login.store, login.dialogs);
        dialog.show();
        QTest::keyClicks(passwordBox(dialog), password);
        if (byEnter)
            QTest::keyClick(passwordBox(dialog), Qt::Key_Return);
        else
            clickOk(dialog);
        QVERIFY(login.dialogs.shown().isEmpty());
        QVERIFY(dialog.LoginSucceeded());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    void cancelOrCloseFails_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close") << "close";
    }
    void cancelOrCloseFails() {
        QFETCH(QString, how);
        LoginWorld login;
        login.storeHash("Secret");
        LoginDialog dialog(login.store, login.dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(passwordBox(dialog), "Secret");
        if (how == "cancel")
            QTest::mouseClick(dialog.findChild<LabelButton*>("LblCancel"), Qt::LeftButton);
        if (how == "escape")
            QTest::keyClick(passwordBox(dialog), Qt::Key_Escape);
        if (how == "close")
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.LoginSucceeded());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(login.dialogs.shown().isEmpty());
    }

    void gate_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("entered");  // empty: Cancel
        QTest::addColumn<bool>("passes");
        QTest::addColumn<bool>("asked");
        QTest::newRow("nothing stored, nothing asked") << false << "" << true << false;
        QTest::newRow("right password") << true << "Secret" << true << true;
        QTest::newRow("cancelled") << true << "" << false << true;
    }
    void gate() {
        QFETCH(bool, stored);
        QFETCH(QString, entered);
        QFETCH(bool, passes);
        QFETCH(bool, asked);
        LoginWorld login;
        if (stored)
            login.storeHash("Secret");
        bool shown = false;
        QTimer answer;  // stopped with the test when no dialog comes
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            shown = true;
            QTest::keyClicks(passwordBox(*dialog), entered);
            const char* button = entered.isEmpty() ? "LblCancel" : "Lblok";
            QTest::mouseClick(dialog->findChild<LabelButton*>(button), Qt::LeftButton);
        });
        answer.start(0);
        QCOMPARE(LoginDialog::passGate(login.store, login.dialogs), passes);
        QCOMPARE(shown, asked);
    }
};

QTEST_MAIN(TestLoginDialog)
#include "tst_logindialog.moc"
