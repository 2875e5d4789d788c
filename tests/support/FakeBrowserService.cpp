#include "FakeBrowserService.h"

BrowserPageRef FakeBrowserService::addPage(const QString& url, const QString& title,
                                           qint32 handle) {
    auto page = std::make_shared<BrowserPage>(handle ? handle : m_nextHandle++);
    page->setLocation(url, title);
    pages << page;
    emit WindowRegistered(0);
    return page;
}

void FakeBrowserService::removePage(const BrowserPageRef& page) {
    pages.removeOne(page);
    emit WindowRevoked(0);
}

bool FakeBrowserService::openWindow(const BrowserPageRef& opener, bool userGesture) {
    if (!holding)
        return false;
    BrowserPageRef popup = std::make_shared<BrowserPage>(m_nextHandle++);
    opener->setOpeningUnrequestedWindow(!userGesture);
    bool cancel = false;
    emit opener->NewWindow2(popup, cancel);
    opener->setOpeningUnrequestedWindow(false);
    return cancel;
}
