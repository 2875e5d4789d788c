#include "settings/PasswordChange.h"

#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "settings/PasswordStore.h"

namespace {}

PasswordChange::PasswordChange(PasswordStore& store, Dialogs& dialogs)
    : m_store(store), m_dialogs(dialogs) {}

PasswordChange::Outcome PasswordChange::save(const QString& oldText, const QString& newText,
                                             const QString& reenteredText) {
    if (m_store.isPasswordStored() && !m_store.verify(oldText)) {
        m_dialogs.information(QStringLiteral("Invalid Old Password, try again!"), programTitle(),
                              DialogIcon::Information);
        return Outcome::WrongOldPassword;
    }
    if (QString::compare(newText, reenteredText, Qt::CaseInsensitive) != 0) {
        m_dialogs.information(QStringLiteral("Check Re-Entered Password"), programTitle(),
                              DialogIcon::Information);
        return Outcome::Mismatch;
    }
    QString error;
    if (!m_store.save(newText, &error)) {
        m_dialogs.information(QStringLiteral("The password could not be saved.\n") + error,
                              programTitle(), DialogIcon::Warning);
        return Outcome::NotSaved;
    }
    m_dialogs.information(QStringLiteral("Password is saved"), programTitle(), DialogIcon::None);
    return Outcome::Saved;
}
