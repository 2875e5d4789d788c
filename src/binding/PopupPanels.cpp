#include "binding/PopupPanels.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "browser/BrowserService.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "popup/IEEvents.h"
#include "popup/PopupBlocker.h"
#include "popup/PopupPolicy.h"
#include "views/Controls.h"

PopupPanels::PopupPanels(QWidget& window, Options& options, PopupBlocker& blocker,
                         PopupPolicy& policy, IEEvents& ie, BrowserService& browser,
                         Dialogs& dialogs)
    : m_view(window),
      m_lists(m_view, options, dialogs),
      m_ie(ie),
      m_browser(browser),
      m_dialogs(dialogs) {
    using UrlList = Options::UrlList;
    auto onClick = [&](const char* name, auto handler) {
        QObject::connect(control<QAbstractButton>(&window, QString::fromLatin1(name)),
                         &QAbstractButton::clicked, &m_connections, handler);
    };
    QAbstractButton* onOff =
        control<QAbstractButton>(&window, QStringLiteral("cmdChangePopupStatus"));
    onClick("cmdChangePopupStatus",
            [&blocker, onOff] { blocker.changePopupStatus(onOff->text()); });
    onClick("cmdAllowPopupsAdd", [this] { m_lists.addTypedPattern(UrlList::White); });
    onClick("cmdBlockPopupsAdd", [this] { m_lists.addTypedPattern(UrlList::Black); });
    onClick("cmdAllowPopupsRemove", [this] { m_lists.removeSelectedRow(UrlList::White); });
    onClick("cmdBlockPopupsRemove", [this] { m_lists.removeSelectedRow(UrlList::Black); });
    onClick("cmdAddURL", [this] { m_lists.addTickedWindows(); });
    onClick("cmdOpenProtectedBrowser", [this] { openProtectedBrowser(); });

    // The Ctrl key is sampled for the whole life of the window, blocker on or off.
    auto* ctrlSampler = control<QTimer>(&window, QStringLiteral("tmrCheck"));
    QObject::connect(ctrlSampler, &QTimer::timeout, &m_connections, [&policy] {
        policy.sampleCtrl(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    });
    ctrlSampler->start();
}

void PopupPanels::FillOpenBrowsers() {
    m_lists.FillOpenBrowsers(m_ie.Browsers());
}

void PopupPanels::openProtectedBrowser() {
    switch (m_browser.start()) {
        case BrowserService::StartResult::Started:
            return;
        case BrowserService::StartResult::NoBrowser:
            m_dialogs.information(QStringLiteral("No browser of the Chromium family was found. "
                                                 "Install Chromium to use the protected browser."),
                                  programTitle(), DialogIcon::Information);
            return;
        case BrowserService::StartResult::ProfileInUse:
            m_dialogs.information(
                m_browser.browserName() + QStringLiteral(" is already running. Please close it "
                                                         "first, then open the protected browser "
                                                         "again."),
                programTitle(), DialogIcon::Information);
            return;
        case BrowserService::StartResult::Failed:
            m_dialogs.information(QStringLiteral("The browser could not be started."),
                                  programTitle(), DialogIcon::Warning);
            return;
    }
}
