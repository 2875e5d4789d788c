#include "popup/cBrowserEvents.h"

#include "browser/BrowserService.h"
#include "popup/cBrowser.h"
#include "popup/cBrowsers.h"

cBrowserEvents::cBrowserEvents(BrowserService& shellWindows) : m_shellWindows(shellWindows) {
    RebuildBrowserList();
}

cBrowserEvents::~cBrowserEvents() = default;

void cBrowserEvents::RebuildBrowserList() {
    m_oShell.reset();
    m_colBrowsers.clear();
    m_oShell = std::make_unique<QObject>();
    connect(&m_shellWindows, &BrowserService::WindowRegistered, m_oShell.get(),
            [this](qint32 cookie) { WindowRegistered(cookie); });
    connect(&m_shellWindows, &BrowserService::WindowRevoked, m_oShell.get(),
            [this](qint32 cookie) { WindowRevoked(cookie); });
    if (m_oBrowsers)
        m_oBrowsers->Clear();
    for (const BrowserPageRef& wb : m_shellWindows.windows()) {
        auto browser = std::make_unique<cBrowser>();
        browser->setInterFace(this);
        browser->setBrowser(wb);
        // Windows that share a handle are told apart by a number after the handle.
        QString suffix;
        const QString handle = QStringLiteral("_%1_").arg(wb->HWND());
        while (CollectionHasKey(handle + suffix))
            suffix = QString::number(suffix.toInt() + 1);
        m_colBrowsers.emplace_back(handle + suffix, std::move(browser));
        if (m_oBrowsers)
            m_oBrowsers->Add(wb);
    }
}

QStringList cBrowserEvents::keys() const {
    QStringList result;
    for (const auto& [key, browser] : m_colBrowsers)
        result << key;
    return result;
}

bool cBrowserEvents::CollectionHasKey(const QString& key) const {
    for (const auto& entry : m_colBrowsers) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

BrowserPageRef cBrowserEvents::FindNewBrowser() const {
    for (const BrowserPageRef& wb : m_shellWindows.windows()) {
        bool known = false;
        for (const auto& entry : m_colBrowsers)
            known = known || entry.second->Browser()->HWND() == wb->HWND();
        if (!known)
            return wb;
    }
    return nullptr;
}

void cBrowserEvents::WindowRegistered(qint32) {
    BrowserPageRef found = FindNewBrowser();
    if (!found)
        return;
    RebuildBrowserList();
    emit BrowserCreated(found);
}

void cBrowserEvents::WindowRevoked(qint32) {
    RebuildBrowserList();
    emit BrowserDestroyed();
}

void cBrowserEvents::SetBrowserInst(const BrowserPageRef& Browser) {
    m_oCurrentBrowser = Browser;
}

void cBrowserEvents::BeforeNavigate2(BrowserPage* pDisp, QVariant& URL, QVariant& Flags,
                                     QVariant& TargetFrameName, QVariant& PostData,
                                     QVariant& Headers, bool& Cancel) {
    emit BrowserNavigating(m_oCurrentBrowser, pDisp, URL, Flags, TargetFrameName, PostData, Headers,
                           Cancel);
}

void cBrowserEvents::DocumentComplete(BrowserPage* pDisp, QVariant& URL) {
    // Receivers get a copy of the page reference: a change to it goes no further.
    BrowserPage* copy = pDisp;
    emit DocumentComplete(m_oCurrentBrowser, copy, URL);
}

void cBrowserEvents::DownLoadBegin() {
    emit DownLoadBegin(m_oCurrentBrowser);
}

void cBrowserEvents::DownLoadComplete() {
    emit DownLoadComplete(m_oCurrentBrowser);
}

void cBrowserEvents::FileDownload(bool& Cancel) {
    emit FileDownload(m_oCurrentBrowser, Cancel);
}

void cBrowserEvents::NavigateComplete2(BrowserPage* pDisp, QVariant& URL) {
    emit NavigateComplete(m_oCurrentBrowser, pDisp, URL);
}

void cBrowserEvents::NavigateError(BrowserPage* pDisp, QVariant& URL, QVariant& Frame,
                                   QVariant& StatusCode, bool& Cancel) {
    emit NavigateError(m_oCurrentBrowser, pDisp, URL, Frame, StatusCode, Cancel);
}

void cBrowserEvents::NewWindow2(BrowserPageRef& ppDisp, bool& Cancel) {
    emit NewWindow(m_oCurrentBrowser, ppDisp, Cancel);
}

void cBrowserEvents::OnFullScreen(bool FullScreen) {
    emit OnFullScreen(m_oCurrentBrowser, FullScreen);
}

void cBrowserEvents::ProgressChange(qint32 Progress, qint32 ProgressMax) {
    emit ProgressChange(m_oCurrentBrowser, Progress, ProgressMax);
}

void cBrowserEvents::TitleChange(const QString& Text) {
    emit TitleChange(m_oCurrentBrowser, Text);
}

void cBrowserEvents::WindowClosing(bool IsChildWindow, bool& Cancel) {
    emit WindowClosing(m_oCurrentBrowser, IsChildWindow, Cancel);
}
