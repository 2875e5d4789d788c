#pragma once

#include <QObject>

#include "settings/PasswordChange.h"

class Dialogs;
class PasswordStore;
class QLabel;
class QLineEdit;
class QWidget;

// Binds the password panel of the main window (txtPasswordOld, txtPasswordNew, txtPasswordRe,
// lblSavePassword, lblnopass) to the password file.
class PasswordPanel : public QObject {
    Q_OBJECT
  public:
    PasswordPanel(QWidget& window, PasswordStore& store, Dialogs& dialogs);

    // "No Old Password" shows when no password is stored (the side-bar button " Password").
    void showNoPasswordNotice();

    // Click of lblSavePassword.
    PasswordChange::Outcome SavePassword();

  private:
    PasswordStore& m_store;
    PasswordChange m_change;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_reentered;
    QLabel* m_noPassword;
};
