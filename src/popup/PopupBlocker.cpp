#include "popup/PopupBlocker.h"

#include "popup/IEEvents.h"
#include "popup/PopupBlockerView.h"
#include "settings/Options.h"

PopupBlocker::PopupBlocker(PopupBlockerView& view, IEEvents& ie) : m_view(view), m_ie(ie) {}

void PopupBlocker::StartPopupBlocker() {
    m_on = true;
    m_ie.setEnabled(true);
    m_view.setPopupButtonCaption(Options::kDisableBlockerCaption);
    m_view.setPopupStatusPanel(QStringLiteral("Popup Blocker : ON"));
    m_view.setPopupStatusLabel(QStringLiteral("Popup Blocker is ON"));
    if (m_switched)
        m_switched(true);
}

void PopupBlocker::StopPopupBlocker() {
    m_on = false;
    m_ie.setEnabled(false);
    m_view.setPopupStatusPanel(QStringLiteral("Popup Blocker : OFF"));
    m_view.setPopupStatusLabel(QStringLiteral("Popup Blocker is OFF"));
    m_view.setPopupButtonCaption(Options::kActivateBlockerCaption);
    if (m_switched)
        m_switched(false);
}

void PopupBlocker::changePopupStatus(const QString& buttonCaption) {
    if (buttonCaption.compare(Options::kActivateBlockerCaption, Qt::CaseInsensitive) == 0)
        StartPopupBlocker();
    else
        StopPopupBlocker();
}
