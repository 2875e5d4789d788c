#include "popup/UrlLists.h"

#include "patterns/WildcardPattern.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "popup/UrlListsView.h"
#include "popup/UrlPatterns.h"
#include "popup/cBrowsers.h"

UrlLists::UrlLists(UrlListsView& view, Dialogs& dialogs) : m_view(view), m_dialogs(dialogs) {}

void UrlLists::addTypedPattern(const QString& box, const QString& list) {
    const QString text = m_view.boxText(box);
    if (text.trimmed().isEmpty()) {
        m_dialogs.information(QStringLiteral("URL cannot be empty"), programTitle(),
                              DialogIcon::None);
        m_view.focusBox(box);
        return;
    }
    if (text.left(4).compare(QLatin1String("HTTP"), Qt::CaseInsensitive) != 0) {
        m_dialogs.information(QStringLiteral("URLs must start with http:// or https://"),
                              programTitle(), DialogIcon::None);
        m_view.focusBox(box);
        return;
    }
    m_view.appendListRow(list, text);
    m_view.setBoxText(box, QString());
}

void UrlLists::removeSelectedRow(const QString& list) {
    const QStringList rows = m_view.listRows(list);
    const int selected = m_view.selectedListRow(list);
    if (rows.isEmpty() || selected < 0 || selected >= rows.size())
        return;
    if (m_dialogs.question(QStringLiteral("Are you sure you want to remove ") + rows[selected],
                           programTitle(), DialogIcon::Information))
        m_view.removeListRow(list, selected);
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
    int n = 0;
    const QList<UrlListsView::OpenWindowRow> rows = m_view.openWindows();
    for (const UrlListsView::OpenWindowRow& row : rows) {
        if (!row.ticked)
            continue;
        ++n;
        const QString u =
            m_view.optionValue(QStringLiteral("optBlockingRule(0)")) ? siteOf(row.url) : row.url;
        // The address is taken as it stands, not as a pattern: a query's "?", a fragment's "#"
        // or an IPv6 host's "[" would otherwise make a row that never matches its own address.
        const QString pattern = WildcardPattern::literal(u);
        if (m_view.optionValue(QStringLiteral("optBlackList")) &&
            !UrlPatterns::IsPresentInList(u, m_view.listRows(kBlackList)))
            m_view.appendListRow(kBlackList, pattern);
        if (m_view.optionValue(QStringLiteral("optWhiteList")) &&
            !UrlPatterns::IsPresentInList(u, m_view.listRows(kWhiteList)))
            m_view.appendListRow(kWhiteList, pattern);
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
