#pragma once

#include <QString>

class Dialogs;
class PasswordStore;

// Save Password on the password panel: checks the old password, compares the new one with its
// re-entry and stores it, telling the user what happened.
class PasswordChange {
  public:
    enum class Outcome { Saved, WrongOldPassword, Mismatch, NotSaved };

    PasswordChange(PasswordStore& store, Dialogs& dialogs);

    // The new password is stored as typed; its re-entry may differ in letter case only.
    Outcome save(const QString& oldText, const QString& newText, const QString& reenteredText);

  private:
    PasswordStore& m_store;
    Dialogs& m_dialogs;
};
