#pragma once

#include <QObject>
#include <memory>
#include <utility>
#include <vector>

#include "popup/IBrowser.h"

class BrowserService;
class cBrowser;
class cBrowsers;

// The tracker: one cBrowser per open browser window, rebuilt whenever a window comes or goes,
// and every window's events raised as its own with the window that raised them first.
class cBrowserEvents : public QObject, public IBrowser {
    Q_OBJECT
  public:
    // Builds the list of windows at once.
    explicit cBrowserEvents(BrowserService& shellWindows);
    ~cBrowserEvents() override;

    void AttachBrowsers(cBrowsers* browsers) { m_oBrowsers = browsers; }
    void RebuildBrowserList();
    // The key under which the tracked window of a position is kept, for inspection.
    QStringList keys() const;

    // IBrowser
    void SetBrowserInst(const BrowserPageRef& Browser) override;
    void BeforeNavigate2(BrowserPage* pDisp, QVariant& URL, QVariant& Flags,
                         QVariant& TargetFrameName, QVariant& PostData, QVariant& Headers,
                         bool& Cancel) override;
    void DocumentComplete(BrowserPage* pDisp, QVariant& URL) override;
    void DownLoadBegin() override;
    void DownLoadComplete() override;
    void FileDownload(bool& Cancel) override;
    void NavigateComplete2(BrowserPage* pDisp, QVariant& URL) override;
    void NavigateError(BrowserPage* pDisp, QVariant& URL, QVariant& Frame, QVariant& StatusCode,
                       bool& Cancel) override;
    void NewWindow2(BrowserPageRef& ppDisp, bool& Cancel) override;
    void OnFullScreen(bool FullScreen) override;
    void ProgressChange(qint32 Progress, qint32 ProgressMax) override;
    void TitleChange(const QString& Text) override;
    void WindowClosing(bool IsChildWindow, bool& Cancel) override;

  signals:
    void BrowserNavigating(BrowserPageRef& Browser, BrowserPage* pDisp, QVariant& URL,
                           QVariant& Flags, QVariant& TargetFrameName, QVariant& PostData,
                           QVariant& Headers, bool& Cancel);
    void DocumentComplete(BrowserPageRef& Browser, BrowserPage*& pDisp, QVariant& URL);
    void DownLoadBegin(BrowserPageRef& Browser);
    void DownLoadComplete(BrowserPageRef& Browser);
    void FileDownload(BrowserPageRef& Browser, bool& Cancel);
    void NavigateComplete(BrowserPageRef& Browser, BrowserPage* pDisp, QVariant& URL);
    void NavigateError(BrowserPageRef& Browser, BrowserPage* pDisp, QVariant& URL, QVariant& Frame,
                       QVariant& StatusCode, bool& Cancel);
    void NewWindow(BrowserPageRef& Browser, BrowserPageRef& ppDisp, bool& Cancel);
    void OnFullScreen(BrowserPageRef& Browser, bool FullScreen);
    void ProgressChange(BrowserPageRef& Browser, qint32 Progress, qint32 ProgressMax);
    void TitleChange(BrowserPageRef& Browser, const QString& Text);
    void WindowClosing(BrowserPageRef& Browser, bool IsChildWindow, bool& Cancel);
    void BrowserCreated(BrowserPageRef& Browser);
    void BrowserDestroyed();

  private:
    void WindowRegistered(qint32 lCookie);
    void WindowRevoked(qint32 lCookie);
    BrowserPageRef FindNewBrowser() const;
    bool CollectionHasKey(const QString& key) const;

    BrowserService& m_shellWindows;
    // Present while subscribed to the list of windows; released to unsubscribe.
    std::unique_ptr<QObject> m_oShell;
    std::vector<std::pair<QString, std::unique_ptr<cBrowser>>> m_colBrowsers;
    cBrowsers* m_oBrowsers = nullptr;
    BrowserPageRef m_oCurrentBrowser;
};
