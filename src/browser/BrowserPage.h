#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class BrowserPage;
using BrowserPageRef = std::shared_ptr<BrowserPage>;

// One page of the protected browser, as the pop-up blocker sees a browser window: a handle that
// stays the same for the page's life, its address and title, whether the new window it is
// opening was asked for, and its events. By-reference arguments go back to the browser: a
// Cancel set to true by a receiver stops what the event announced, where the browser allows it.
class BrowserPage : public QObject {
    Q_OBJECT
  public:
    // The command whose status tells whether a new window was asked for by the user.
    static constexpr int kNewWindowCommand = 2;
    static constexpr int kSupported = 1;
    static constexpr int kSupportedAndEnabled = 3;

    explicit BrowserPage(qint32 handle);

    qint32 HWND() const { return m_handle; }
    QString LocationURL() const { return m_url; }
    QString LocationName() const { return m_title; }
    // For the new-window command: kSupported alone while the page opens a window nobody asked
    // for, else kSupportedAndEnabled. Other commands: 0.
    int QueryStatusWB(int command) const;

    // Kept up to date by the browser service.
    void setLocation(const QString& url, const QString& title);
    void setOpeningUnrequestedWindow(bool unrequested) { m_openingUnrequested = unrequested; }

  signals:
    void BeforeNavigate2(BrowserPage* pDisp, QVariant& URL, QVariant& Flags,
                         QVariant& TargetFrameName, QVariant& PostData, QVariant& Headers,
                         bool& Cancel);
    void DocumentComplete(BrowserPage* pDisp, QVariant& URL);
    void DownloadBegin();
    void DownloadComplete();
    void FileDownload(bool& Cancel);
    void NavigateComplete2(BrowserPage* pDisp, QVariant& URL);
    void NavigateError(BrowserPage* pDisp, QVariant& URL, QVariant& Frame, QVariant& StatusCode,
                       bool& Cancel);
    void NewWindow2(BrowserPageRef& ppDisp, bool& Cancel);
    void OnFullScreen(bool FullScreen);
    void ProgressChange(qint32 Progress, qint32 ProgressMax);
    void TitleChange(const QString& Text);
    void WindowClosing(bool IsChildWindow, bool& Cancel);

  private:
    qint32 m_handle;
    QString m_url;
    QString m_title;
    bool m_openingUnrequested = false;
};
