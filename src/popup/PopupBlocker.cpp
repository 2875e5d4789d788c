#include "popup/PopupBlocker.h"

#include "popup/PopupBlockerView.h"

PopupBlocker::PopupBlocker(PopupBlockerView& view) : m_view(view) {}

void PopupBlocker::StartPopupBlocker() {
    m_on = true;
    m_view.setPopupButtonCaption(kDisableCaption);
    m_view.setPopupStatusPanel(QStringLiteral("Popup Blocker : ON"));
    m_view.setPopupStatusLabel(QStringLiteral("Popup Blocker is ON"));
}

void PopupBlocker::StopPopupBlocker() {
    m_on = false;
    m_view.setPopupStatusPanel(QStringLiteral("Popup Blocker : OFF"));
    m_view.setPopupStatusLabel(QStringLiteral("Popup Blocker is OFF"));
    m_view.setPopupButtonCaption(kActivateCaption);
}
