#include "popup/PopupPolicy.h"

#include <limits>

#include "popup/PopupBlocker.h"
#include "popup/UrlPatterns.h"
#include "settings/SettingsForm.h"

PopupPolicy::PopupPolicy(const PopupBlocker& blocker, SettingsForm& form)
    : m_blocker(blocker), m_form(form) {}

void PopupPolicy::NewWindow(BrowserPageRef& Browser, BrowserPageRef&, bool& Cancel) {
    if (!m_blocker.isOn())
        return;
    if (m_form.checkValue(QStringLiteral("chkEnableCTRAllow")) == 1 && m_blnCtrlDown)
        return;
    // A window that is closing may be gone already: its new window then opens.
    if (!Browser)
        return;
    const QString u = Browser->LocationURL();
    if (m_form.optionValue(QStringLiteral("optPopupOption(0)"))) {
        if (UrlPatterns::IsPresentInList(u, m_form.listItems(QStringLiteral("lstBlockPopups"))))
            Cancel = BlockIfPopup(Browser);
    } else if (m_form.optionValue(QStringLiteral("optPopupOption(1)"))) {
        if (UrlPatterns::IsPresentInList(u, m_form.listItems(QStringLiteral("lstWhiteListURLs"))))
            return;
        Cancel = BlockIfPopup(Browser);
    } else {
        if (UrlPatterns::IsPresentInList(u, m_form.listItems(QStringLiteral("lstWhiteListURLs"))))
            return;
        Cancel = true;
        countBlocked();
    }
}

bool PopupPolicy::BlockIfPopup(const BrowserPageRef& Browser) {
    if (Browser->QueryStatusWB(BrowserPage::kNewWindowCommand) != BrowserPage::kSupported)
        return false;
    countBlocked();
    return true;
}

// The count stops at its largest value; blocking goes on.
void PopupPolicy::countBlocked() {
    if (m_iPopupCount < std::numeric_limits<qint16>::max())
        ++m_iPopupCount;
    PopupsBlocked();
}

void PopupPolicy::PopupsBlocked() {
    m_form.setStatusPanelText(
        QStringLiteral("popupcount"),
        QStringLiteral("Blocked ") + QString::number(m_iPopupCount) + QStringLiteral(" Popups"));
}
