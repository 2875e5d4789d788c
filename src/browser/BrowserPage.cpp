#include "browser/BrowserPage.h"

BrowserPage::BrowserPage(qint32 handle) : m_handle(handle) {}

int BrowserPage::QueryStatusWB(int command) const {
    if (command != kNewWindowCommand)
        return 0;
    return m_openingUnrequested ? kSupported : kSupportedAndEnabled;
}

void BrowserPage::setLocation(const QString& url, const QString& title) {
    m_url = url;
    m_title = title;
}
