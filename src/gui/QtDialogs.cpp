#include "gui/QtDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

QMessageBox::Icon messageIcon(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::Information:
            return QMessageBox::Information;
        case DialogIcon::Question:
            return QMessageBox::Question;
        case DialogIcon::Warning:
            return QMessageBox::Warning;
        case DialogIcon::Critical:
            return QMessageBox::Critical;
        case DialogIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Texts often carry what came from outside (file names, addresses, page titles, a D-Bus
// caller's text): they are shown as they are, never read as markup, which could load pictures
// or offer links. The program's own texts are plain too.
void showPlainText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
}

}  // namespace

bool QtDialogs::question(const QString& text, const QString& title, DialogIcon icon) {
    QMessageBox box(messageIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    showPlainText(box);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::information(const QString& text, const QString& title, DialogIcon icon) {
    QMessageBox box(messageIcon(icon), title, text, QMessageBox::Ok, m_parent);
    showPlainText(box);
    box.exec();
}

QString QtDialogs::input(const QString& prompt, const QString& title, const QString& initialText) {
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initialText);
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtDialogs::openFile(const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, title, QString(), filter);
}
