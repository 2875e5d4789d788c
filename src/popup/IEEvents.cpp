#include "popup/IEEvents.h"

#include "browser/BrowserService.h"
#include "popup/cBrowserEvents.h"
#include "popup/cBrowsers.h"

IEEvents::IEEvents(BrowserService& shellWindows, QObject* parent)
    : QObject(parent), m_shellWindows(shellWindows), m_browsers(std::make_unique<cBrowsers>()) {}

IEEvents::~IEEvents() {
    releaseTracker();
}

void IEEvents::setEnabled(bool blnNewValue) {
    if (!blnNewValue)
        releaseTracker();
    else if (!oBrowserEvents)
        createTracker();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void IEEvents::Refresh() {
    releaseTracker();
    createTracker();
}

void IEEvents::createTracker() {
    oBrowserEvents = std::make_unique<cBrowserEvents>(m_shellWindows);
    cBrowserEvents* tracker = oBrowserEvents.get();
    // The tracker's events leave this control unchanged, by-reference arguments included.
    connect(tracker, &cBrowserEvents::BrowserNavigating, this, &IEEvents::BrowserNavigating);
    connect(tracker,
            qOverload<BrowserPageRef&, BrowserPage*&, QVariant&>(&cBrowserEvents::DocumentComplete),
            this, &IEEvents::DocumentComplete);
    connect(tracker, qOverload<BrowserPageRef&>(&cBrowserEvents::DownLoadBegin), this,
            &IEEvents::DownLoadBegin);
    connect(tracker, qOverload<BrowserPageRef&>(&cBrowserEvents::DownLoadComplete), this,
            &IEEvents::DownLoadComplete);
    connect(tracker, qOverload<BrowserPageRef&, bool&>(&cBrowserEvents::FileDownload), this,
            &IEEvents::FileDownload);
    connect(tracker, &cBrowserEvents::NavigateComplete, this, &IEEvents::NavigateComplete);
    connect(tracker,
            qOverload<BrowserPageRef&, BrowserPage*, QVariant&, QVariant&, QVariant&, bool&>(
                &cBrowserEvents::NavigateError),
            this, &IEEvents::NavigateError);
    connect(tracker, &cBrowserEvents::NewWindow, this, &IEEvents::NewWindow);
    connect(tracker, qOverload<BrowserPageRef&, bool>(&cBrowserEvents::OnFullScreen), this,
            &IEEvents::OnFullScreen);
    connect(tracker, qOverload<BrowserPageRef&, qint32, qint32>(&cBrowserEvents::ProgressChange),
            this, &IEEvents::ProgressChange);
    connect(tracker, qOverload<BrowserPageRef&, const QString&>(&cBrowserEvents::TitleChange), this,
            &IEEvents::TitleChange);
    connect(tracker, qOverload<BrowserPageRef&, bool, bool&>(&cBrowserEvents::WindowClosing), this,
            &IEEvents::WindowClosing);
    connect(tracker, &cBrowserEvents::BrowserCreated, this, &IEEvents::BrowserCreated);
    connect(tracker, &cBrowserEvents::BrowserDestroyed, this, &IEEvents::BrowserDestroyed);
    tracker->AttachBrowsers(m_browsers.get());
    tracker->RebuildBrowserList();
    m_shellWindows.setHoldingNewPages(true);
}

void IEEvents::releaseTracker() {
    if (!oBrowserEvents)
        return;
    m_shellWindows.setHoldingNewPages(false);
    oBrowserEvents.reset();
}
