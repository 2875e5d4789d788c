#include "binding/SecureDeletePanel.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTableWidget>

#include "views/Controls.h"
#include "window/LabelButton.h"

namespace {

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

SecureDeletePanel::SecureDeletePanel(QWidget& window, Dialogs& dialogs, StatusReport& status,
                                     std::function<void(WindowPanel)> showPanel, WorkStop& stop)
    : m_grid(control<QTableWidget>(&window, QStringLiteral("msfgFileToDelete"))),
      m_showPanel(std::move(showPanel)),
      m_list(
          *this, dialogs, status, [this] { m_showPanel(WindowPanel::CleanStatus); }, stop) {
    // Files come onto the grid by drag and drop; its own item moves are not wanted.
    m_grid->setAcceptDrops(true);
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->setDragDropMode(QAbstractItemView::DropOnly);
    m_grid->viewport()->installEventFilter(this);

    connect(control<LabelButton>(&window, QStringLiteral("lblBrowseFileToDelete")),
            &LabelButton::clicked, this, [this] { m_list.Browse(); });
    connect(control<LabelButton>(&window, QStringLiteral("lblRemoveFileToDelete")),
            &LabelButton::clicked, this, [this] { m_list.Remove(m_grid->currentRow()); });
    connect(control<LabelButton>(&window, QStringLiteral("lblDeleteNow")), &LabelButton::clicked,
            this, [this] { m_list.DeleteNow(); });
    // Held for the session only: pm.ini's keys are a fixed set.
    auto* verify = control<QCheckBox>(&window, QStringLiteral("chkVerifyShred"));
    m_list.setVerification(verify->isChecked());
    connect(verify, &QCheckBox::toggled, this,
            [this](bool checked) { m_list.setVerification(checked); });
}

void SecureDeletePanel::listHandedPath(const QString& path) {
    if (path.isEmpty())
        return;
    m_list.AddPathToDeleteList(path);
    m_showPanel(WindowPanel::SecureDelete);
}

bool SecureDeletePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_grid->viewport())
        return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls())
                return true;
            drop->acceptProposedAction();
            m_list.drop(drop->mimeData()->urls());
            return true;
        }
        default:
            return false;
    }
}

void SecureDeletePanel::appendRow(int number, const QString& path) {
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, 0, cell(QString::number(number)));
    m_grid->setItem(row, 1, cell(path));
}

void SecureDeletePanel::removeRow(int row) {
    m_grid->removeRow(row);
}

void SecureDeletePanel::setRowNumber(int row, int number) {
    m_grid->item(row, 0)->setText(QString::number(number));
}

void SecureDeletePanel::clearRows() {
    m_grid->setRowCount(0);
}
