#include "app/WidgetUrlListsView.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/Controls.h"

namespace {

const QString kOpenWindows = QStringLiteral("lvwOpenBrowsers");

}  // namespace

WidgetUrlListsView::WidgetUrlListsView(QWidget& window) : m_window(window) {}

QString WidgetUrlListsView::boxText(const QString& box) const {
    return control<QLineEdit>(&m_window, box)->text();
}

void WidgetUrlListsView::setBoxText(const QString& box, const QString& text) {
    control<QLineEdit>(&m_window, box)->setText(text);
}

void WidgetUrlListsView::focusBox(const QString& box) {
    control<QLineEdit>(&m_window, box)->setFocus();
}

QStringList WidgetUrlListsView::listRows(const QString& list) const {
    const auto* view = control<QTreeWidget>(&m_window, list);
    QStringList rows;
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        rows << view->topLevelItem(row)->text(0);
    return rows;
}

void WidgetUrlListsView::appendListRow(const QString& list, const QString& text) {
    new QTreeWidgetItem(control<QTreeWidget>(&m_window, list), QStringList{text});
}

int WidgetUrlListsView::selectedListRow(const QString& list) const {
    const auto* view = control<QTreeWidget>(&m_window, list);
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    if (!selected.isEmpty())
        return view->indexOfTopLevelItem(selected.first());
    // A list view always has a current row once it holds rows, as the selection the user sees.
    return view->currentItem() ? view->indexOfTopLevelItem(view->currentItem()) : -1;
}

void WidgetUrlListsView::removeListRow(const QString& list, int row) {
    delete control<QTreeWidget>(&m_window, list)->takeTopLevelItem(row);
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

bool WidgetUrlListsView::optionValue(const QString& option) const {
    return control<QRadioButton>(&m_window, option)->isChecked();
}
