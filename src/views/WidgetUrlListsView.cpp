#include "views/WidgetUrlListsView.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "views/Controls.h"

namespace {

const QString kOpenWindows = QStringLiteral("lvwOpenBrowsers");

QString boxOf(Options::UrlList list) {
    return list == Options::UrlList::White ? QStringLiteral("txtAllowPopups")
                                           : QStringLiteral("txtBlockPopups");
}

QString listOf(Options::UrlList list) {
    return list == Options::UrlList::White ? QStringLiteral("lstWhiteListURLs")
                                           : QStringLiteral("lstBlockPopups");
}

}  // namespace

WidgetUrlListsView::WidgetUrlListsView(QWidget& window) : m_window(window) {}

QString WidgetUrlListsView::typedText(Options::UrlList list) const {
    return control<QLineEdit>(&m_window, boxOf(list))->text();
}

void WidgetUrlListsView::setTypedText(Options::UrlList list, const QString& text) {
    control<QLineEdit>(&m_window, boxOf(list))->setText(text);
}

void WidgetUrlListsView::focusTypedText(Options::UrlList list) {
    control<QLineEdit>(&m_window, boxOf(list))->setFocus();
}

int WidgetUrlListsView::selectedRow(Options::UrlList list) const {
    const auto* view = control<QTreeWidget>(&m_window, listOf(list));
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    if (!selected.isEmpty())
        return view->indexOfTopLevelItem(selected.first());
    // A list view always has a current row once it holds rows, as the selection the user sees.
    return view->currentItem() ? view->indexOfTopLevelItem(view->currentItem()) : -1;
}

void WidgetUrlListsView::clearOpenWindows() {
    control<QTreeWidget>(&m_window, kOpenWindows)->clear();
}

void WidgetUrlListsView::addOpenWindow(const QString& url, const QString& title) {
    auto* item =
        new QTreeWidgetItem(control<QTreeWidget>(&m_window, kOpenWindows), QStringList{url, title});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

QList<UrlListsView::OpenWindowRow> WidgetUrlListsView::openWindows() const {
    const auto* view = control<QTreeWidget>(&m_window, kOpenWindows);
    QList<OpenWindowRow> rows;
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = view->topLevelItem(row);
        rows << OpenWindowRow{item->text(0), item->checkState(0) == Qt::Checked};
    }
    return rows;
}
