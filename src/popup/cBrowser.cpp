#include "popup/cBrowser.h"

#include "popup/IBrowser.h"

void cBrowser::setBrowser(BrowserPageRef page) {
    if (m_browser)
        disconnect(m_browser.get(), nullptr, this, nullptr);
    m_browser = std::move(page);
    BrowserPage* source = m_browser.get();
    if (!source)
        return;
    // Each event first names this window to the receiver, then hands its arguments on as they
    // came, references included.
    auto forward = [this](auto signal, auto call) {
        connect(m_browser.get(), signal, this, [this, call](auto&&... arguments) {
            if (!m_interFace)
                return;
            m_interFace->SetBrowserInst(m_browser);
            (m_interFace->*call)(arguments...);
        });
    };
    forward(&BrowserPage::BeforeNavigate2, &IBrowser::BeforeNavigate2);
    forward(&BrowserPage::DocumentComplete, &IBrowser::DocumentComplete);
    forward(&BrowserPage::DownloadBegin, &IBrowser::DownLoadBegin);
    forward(&BrowserPage::DownloadComplete, &IBrowser::DownLoadComplete);
    forward(&BrowserPage::FileDownload, &IBrowser::FileDownload);
    forward(&BrowserPage::NavigateComplete2, &IBrowser::NavigateComplete2);
    forward(&BrowserPage::NavigateError, &IBrowser::NavigateError);
    forward(&BrowserPage::NewWindow2, &IBrowser::NewWindow2);
    forward(&BrowserPage::OnFullScreen, &IBrowser::OnFullScreen);
    forward(&BrowserPage::ProgressChange, &IBrowser::ProgressChange);
    forward(&BrowserPage::TitleChange, &IBrowser::TitleChange);
    forward(&BrowserPage::WindowClosing, &IBrowser::WindowClosing);
}
