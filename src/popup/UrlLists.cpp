#include "popup/UrlLists.h"

#include "patterns/WildcardPattern.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "popup/UrlListsView.h"
#include "popup/UrlPatterns.h"
#include "popup/cBrowsers.h"

UrlLists::UrlLists(UrlListsView& view, Options& options, Dialogs& dialogs)
    : m_view(view), m_options(options), m_dialogs(dialogs) {}

void UrlLists::addTypedPattern(Options::UrlList list) {
    const QString text = m_view.typedText(list);
    if (text.trimmed().isEmpty()) {
        m_dialogs.information(QStringLiteral("URL cannot be empty"), programTitle(),
                              DialogIcon::None);
        m_view.focusTypedText(list);
        return;
    }
    if (text.left(4).compare(QLatin1String("HTTP"), Qt::CaseInsensitive) != 0) {
        m_dialogs.information(QStringLiteral("URLs must start with http:// or https://"),
                              programTitle(), DialogIcon::None);
        m_view.focusTypedText(list);
        return;
    }
    m_options.appendUrl(list, text);
    m_view.setTypedText(list, QString());
}

void UrlLists::removeSelectedRow(Options::UrlList list) {
    const QStringList rows = m_options.urlList(list);
    const int selected = m_view.selectedRow(list);
    if (rows.isEmpty() || selected < 0 || selected >= rows.size())
        return;
    if (m_dialogs.question(QStringLiteral("Are you sure you want to remove ") + rows[selected],
                           programTitle(), DialogIcon::Information))
        m_options.removeUrl(list, selected);
}

void UrlLists::FillOpenBrowsers(const cBrowsers& browsers) {
    m_view.clearOpenWindows();
    for (int i = 1; i <= browsers.Count(); ++i) {
        const BrowserPageRef b = browsers.item(i);
        // Folder windows of the file manager are not web pages.
        if (b->LocationURL().startsWith(QLatin1String("FILE:"), Qt::CaseInsensitive))
            continue;
        m_view.addOpenWindow(b->LocationURL(), b->LocationName());
    }
}

void UrlLists::addTickedWindows() {
    using UrlList = Options::UrlList;
    const bool wholeSite = m_options.blockingRule() == Options::BlockingRule::Site;
    const std::optional<Options::ListTarget> target = m_options.listTarget();
    int n = 0;
    const QList<UrlListsView::OpenWindowRow> rows = m_view.openWindows();
    for (const UrlListsView::OpenWindowRow& row : rows) {
        if (!row.ticked)
            continue;
        ++n;
        const QString u = wholeSite ? siteOf(row.url) : row.url;
        // The address is taken as it stands, not as a pattern: a query's "?", a fragment's "#"
        // or an IPv6 host's "[" would otherwise make a row that never matches its own address.
        const QString pattern = WildcardPattern::literal(u);
        if (target == Options::ListTarget::Black &&
            !UrlPatterns::IsPresentInList(u, m_options.urlList(UrlList::Black)))
            m_options.appendUrl(UrlList::Black, pattern);
        if (target == Options::ListTarget::White &&
            !UrlPatterns::IsPresentInList(u, m_options.urlList(UrlList::White)))
            m_options.appendUrl(UrlList::White, pattern);
    }
    m_dialogs.information(
        QStringLiteral("Successfully added ") + QString::number(n) + QStringLiteral(" URLs"),
        programTitle(), DialogIcon::None);
}

QString UrlLists::siteOf(const QString& address) {
    const QStringList pieces = address.split(QLatin1Char('/'));
    if (pieces.size() < 3)
        return address;
    return pieces[0] + '/' + pieces[1] + '/' + pieces[2] + '/';
}
