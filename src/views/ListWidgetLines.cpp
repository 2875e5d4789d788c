#include "views/ListWidgetLines.h"

#include <QListWidget>

ListWidgetLines::ListWidgetLines(QListWidget& list, bool checkable)
    : m_list(list), m_checkable(checkable) {}

QList<CheckListView::Line> ListWidgetLines::lines() const {
    QList<Line> result;
    result.reserve(m_list.count());
    for (int row = 0; row < m_list.count(); ++row) {
        const QListWidgetItem* item = m_list.item(row);
        result.append({item->text(), m_checkable && item->checkState() == Qt::Checked});
    }
    return result;
}

void ListWidgetLines::setLines(const QStringList& texts) {
    m_list.clear();
    m_list.addItems(texts);
    if (!m_checkable)
        return;
    for (int row = 0; row < m_list.count(); ++row) {
        QListWidgetItem* item = m_list.item(row);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

bool ListWidgetLines::isEmpty() const {
    return m_list.count() == 0;
}

void ListWidgetLines::tickAll() {
    if (!m_checkable)
        return;
    for (int row = 0; row < m_list.count(); ++row)
        m_list.item(row)->setCheckState(Qt::Checked);
}
