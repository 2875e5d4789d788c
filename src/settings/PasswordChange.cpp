#include "settings/PasswordChange.h"

#include "platform/Dialogs.h"
#include "settings/PasswordStore.h"

namespace {
const QString kTitle = QStringLiteral("Dorvane");
}

PasswordChange::PasswordChange(PasswordStore& store, Dialogs& dialogs)
    : m_store(store), m_dialogs(dialogs) {}

PasswordChange::Outcome PasswordChange::save(const QString& oldText, const QString& newText,
                                             const QString& reenteredText) {
    if (m_store.isPasswordStored() && !m_store.verify(oldText)) {
        m_dialogs.information(QStringLiteral("Invalid Old Password, try again!"), kTitle,
                              DialogIcon::Information);
        return Outcome::WrongOldPassword;
    }
    if (QString::compare(newText, reenteredText, Qt::CaseInsensitive) != 0) {
        m_dialogs.information(QStringLiteral("Check Re-Entered Password"), kTitle,
                              DialogIcon::Information);
        return Outcome::Mismatch;
    }
    QString error;
    if (!m_store.save(newText, &error)) {
        m_dialogs.information(QStringLiteral("The password could not be saved.\n") + error, kTitle,
                              DialogIcon::Warning);
        return Outcome::NotSaved;
    }
    m_dialogs.information(QStringLiteral("Password is saved"), kTitle, DialogIcon::None);
    return Outcome::Saved;
}
