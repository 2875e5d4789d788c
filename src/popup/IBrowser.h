#pragma once

#include <QString>
#include <QVariant>

#include "browser/BrowserPage.h"

// The receiver of one browser window's events, forwarded by the cBrowser that watches it.
// SetBrowserInst names the window whose event the next call carries.
class IBrowser {
  public:
    virtual ~IBrowser() = default;

    virtual void SetBrowserInst(const BrowserPageRef& Browser) = 0;
    virtual void BeforeNavigate2(BrowserPage* pDisp, QVariant& URL, QVariant& Flags,
                                 QVariant& TargetFrameName, QVariant& PostData, QVariant& Headers,
                                 bool& Cancel) = 0;
    virtual void DocumentComplete(BrowserPage* pDisp, QVariant& URL) = 0;
    virtual void DownLoadBegin() = 0;
    virtual void DownLoadComplete() = 0;
    virtual void FileDownload(bool& Cancel) = 0;
    virtual void NavigateComplete2(BrowserPage* pDisp, QVariant& URL) = 0;
    virtual void NavigateError(BrowserPage* pDisp, QVariant& URL, QVariant& Frame,
                               QVariant& StatusCode, bool& Cancel) = 0;
    virtual void NewWindow2(BrowserPageRef& ppDisp, bool& Cancel) = 0;
    virtual void OnFullScreen(bool FullScreen) = 0;
    virtual void ProgressChange(qint32 Progress, qint32 ProgressMax) = 0;
    virtual void TitleChange(const QString& Text) = 0;
    virtual void WindowClosing(bool IsChildWindow, bool& Cancel) = 0;
};
