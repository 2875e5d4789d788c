#pragma once

#include <QDialog>

class Dialogs;
class LabelButton;
class PasswordStore;
class QLineEdit;

// frmLogin: asks for the stored password before the main window is shown. Ok accepts the
// dialog only for the right password; a wrong one is reported and may be tried again.
// Cancel, Escape and closing reject it.
class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    LoginDialog(PasswordStore& store, Dialogs& dialogs, QWidget* parent = nullptr);

    // True once the password was accepted; stays true.
    bool LoginSucceeded() const { return m_loginSucceeded; }

    // The gate at start-up: true when no password is stored, or when the user logged in.
    static bool passGate(PasswordStore& store, Dialogs& dialogs);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void buildControls();
    void onOk();

    PasswordStore& m_store;
    Dialogs& m_dialogs;
    QLineEdit* m_password = nullptr;
    bool m_loginSucceeded = false;
};
