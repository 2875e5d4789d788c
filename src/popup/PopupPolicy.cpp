#include "popup/PopupPolicy.h"

#include <limits>

#include "popup/PopupBlocker.h"
#include "popup/PopupBlockerView.h"
#include "settings/Options.h"

PopupPolicy::PopupPolicy(const PopupBlocker& blocker, const Options& options,
                         PopupBlockerView& view)
    : m_blocker(blocker), m_options(options), m_view(view) {
    compileList(Options::UrlList::White);
    compileList(Options::UrlList::Black);
    m_listChanges = QObject::connect(&options, &Options::urlListChanged,
                                     [this](Options::UrlList which) { compileList(which); });
}

PopupPolicy::~PopupPolicy() {
    QObject::disconnect(m_listChanges);
}

void PopupPolicy::compileList(Options::UrlList which) {
    (which == Options::UrlList::White ? m_whiteList : m_blackList) =
        UrlPatterns::CompiledList(m_options.urlList(which));
}

void PopupPolicy::NewWindow(BrowserPageRef& Browser, BrowserPageRef&, bool& Cancel) {
    if (!m_blocker.isOn())
        return;
    if (m_options.isTicked(Options::Box::CtrlAllowsPopups) && m_blnCtrlDown)
        return;
    // A window that is closing may be gone already: its new window then opens.
    if (!Browser)
        return;
    const QString u = Browser->LocationURL();
    const std::optional<Options::PopupLevel> level = m_options.popupLevel();
    if (level == Options::PopupLevel::Simple) {
        if (m_blackList.matches(u))
            Cancel = BlockIfPopup(Browser);
    } else if (level == Options::PopupLevel::Normal) {
        if (m_whiteList.matches(u))
            return;
        Cancel = BlockIfPopup(Browser);
    } else {
        // Strict, and a level without a choice.
        if (m_whiteList.matches(u))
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
    m_view.setPopupCountPanel(QStringLiteral("Blocked ") + QString::number(m_iPopupCount) +
                              QStringLiteral(" Popups"));
}
