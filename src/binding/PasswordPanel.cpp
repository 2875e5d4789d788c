#include "binding/PasswordPanel.h"

#include <QLabel>
#include <QLineEdit>

#include "settings/PasswordStore.h"
#include "views/Controls.h"
#include "window/LabelButton.h"

PasswordPanel::PasswordPanel(QWidget& window, PasswordStore& store, Dialogs& dialogs)
    : m_store(store),
      m_change(store, dialogs),
      m_old(control<QLineEdit>(&window, QStringLiteral("txtPasswordOld"))),
      m_new(control<QLineEdit>(&window, QStringLiteral("txtPasswordNew"))),
      m_reentered(control<QLineEdit>(&window, QStringLiteral("txtPasswordRe"))),
      m_noPassword(control<QLabel>(&window, QStringLiteral("lblnopass"))) {
    connect(control<LabelButton>(&window, QStringLiteral("lblSavePassword")), &LabelButton::clicked,
            this, &PasswordPanel::SavePassword);
}

void PasswordPanel::showNoPasswordNotice() {
    m_noPassword->setVisible(!m_store.isPasswordStored());
}

PasswordChange::Outcome PasswordPanel::SavePassword() {
    const PasswordChange::Outcome outcome =
        m_change.save(m_old->text(), m_new->text(), m_reentered->text());
    if (outcome == PasswordChange::Outcome::Mismatch)
        m_reentered->setFocus(Qt::OtherFocusReason);
    return outcome;
}
