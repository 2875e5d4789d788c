#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "gui/QtDialogs.h"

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
    void markupIsShownAsText_data();
    void markupIsShownAsText();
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

void DialogsTest::markupIsShownAsText_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("question") << 0;
    QTest::newRow("information") << 1;
    QTest::newRow("input box") << 2;
}

void DialogsTest::markupIsShownAsText() {
    // A file name or a D-Bus caller's text with markup in it: a link and a picture of a huge size.
    QFETCH(int, kind);
    const QString text = QStringLiteral(
        "Got DDE CMD:<a href=\"https://example.test/\">link</a>"
        "<img src=\"x.png\" width=\"30000\" height=\"30000\">&amp;");
    QStringList labels;
    QList<Qt::TextFormat> formats;
    const auto look = [&](QDialog* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().contains("Got DDE CMD:")) {
                labels << label->text();
                formats << label->textFormat();
            }
        }
    };
    QtDialogs dialogs;
    if (kind == 2) {
        whenShown<QInputDialog>([&](QInputDialog* dialog) {
            look(dialog);
            dialog->reject();
        });
        dialogs.input(text, "Dorvane", QString());
    } else {
        whenShown<QMessageBox>([&](QMessageBox* box) {
            QCOMPARE(box->textFormat(), Qt::PlainText);
            look(box);
            box->button(kind == 0 ? QMessageBox::No : QMessageBox::Ok)->click();
        });
        if (kind == 0)
            dialogs.question(text, "Dorvane", DialogIcon::Question);
        else
            dialogs.information(text, "Dorvane", DialogIcon::Information);
    }
    QCOMPARE(labels, QStringList{text});
    QCOMPARE(formats, QList<Qt::TextFormat>{Qt::PlainText});
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
