#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "platform/Dialogs.h"

namespace {

// Once the dialog is up, hands it to act (which answers it); what act saw is kept.
template <typename Dialog, typename Act>
void whenShown(Act act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        act(dialog);
    });
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void messageBoxes_data();
    void messageBoxes();
    void inputBox_data();
    void inputBox();
};

void DialogsTest::messageBoxes_data() {
    QTest::addColumn<bool>("isQuestion");
    QTest::addColumn<DialogIcon>("icon");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<int>("expectedButtons");
    QTest::addColumn<int>("click");
    QTest::addColumn<bool>("expectedAnswer");
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("question answered Yes")
        << true << DialogIcon::Question << int(QMessageBox::Question) << yesNo
        << int(QMessageBox::Yes) << true;
    QTest::newRow("question answered No")
        << true << DialogIcon::Warning << int(QMessageBox::Warning) << yesNo << int(QMessageBox::No)
        << false;
    QTest::newRow("information without icon")
        << false << DialogIcon::None << int(QMessageBox::NoIcon) << int(QMessageBox::Ok)
        << int(QMessageBox::Ok) << false;
    QTest::newRow("critical information")
        << false << DialogIcon::Critical << int(QMessageBox::Critical) << int(QMessageBox::Ok)
        << int(QMessageBox::Ok) << false;
    QTest::newRow("information icon")
        << false << DialogIcon::Information << int(QMessageBox::Information) << int(QMessageBox::Ok)
        << int(QMessageBox::Ok) << false;
}

void DialogsTest::messageBoxes() {
    QFETCH(bool, isQuestion);
    QFETCH(DialogIcon, icon);
    QFETCH(int, expectedIcon);
    QFETCH(int, expectedButtons);
    QFETCH(int, click);
    QFETCH(bool, expectedAnswer);

    QString seen;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        seen = QStringLiteral("%1|%2|%3|%4")
                   .arg(box->windowTitle(), box->text())
                   .arg(int(box->icon()))
                   .arg(int(box->standardButtons()));
        box->button(QMessageBox::StandardButton(click))->click();
    });
    QtDialogs dialogs;
    bool answer = false;
    if (isQuestion)
        answer = dialogs.question(" Sure? ", "Dorvane", icon);
    else
        dialogs.information(" Done. ", "Dorvane", icon);

    const QString text = isQuestion ? " Sure? " : " Done. ";
    QCOMPARE(seen,
             QStringLiteral("Dorvane|%1|%2|%3").arg(text).arg(expectedIcon).arg(expectedButtons));
    QCOMPARE(answer, expectedAnswer);
}

void DialogsTest::inputBox_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed text") << true << "typed";
    QTest::newRow("cancel gives empty") << false << "";
}

void DialogsTest::inputBox() {
    QFETCH(bool, accept);
    QFETCH(QString, expected);
    QString seen;
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        seen = dialog->windowTitle() + '|' + dialog->labelText() + '|' + dialog->textValue();
        dialog->setTextValue("typed");
        accept ? dialog->accept() : dialog->reject();
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.input("Password:", "Login", "start"), expected);
    QCOMPARE(seen, QString("Login|Password:|start"));
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
