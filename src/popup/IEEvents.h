#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "browser/BrowserPage.h"

class BrowserService;
class cBrowserEvents;
class cBrowsers;

// Switches browser tracking on and off and raises the events of every tracked window to the
// window it sits on. Created with tracking off. While tracking is off the browser is not held
// in any way.
class IEEvents : public QObject {
    Q_OBJECT
  public:
    explicit IEEvents(BrowserService& shellWindows, QObject* parent = nullptr);
    ~IEEvents() override;

    bool Enabled() const { return oBrowserEvents != nullptr; }
    void setEnabled(bool blnNewValue);
    // Replaces any tracker by a new one (tracking is then on).
    void Refresh();
    const cBrowsers& Browsers() const { return *m_browsers; }
    // The tracker while tracking is on, else null (for inspection).
    const cBrowserEvents* tracker() const { return oBrowserEvents.get(); }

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
    // Told to the container after every write of Enabled.
    void PropertyChanged(const QString& propertyName);

  private:
    void createTracker();
    void releaseTracker();

    BrowserService& m_shellWindows;
    std::unique_ptr<cBrowsers> m_browsers;
    std::unique_ptr<cBrowserEvents> oBrowserEvents;
};
