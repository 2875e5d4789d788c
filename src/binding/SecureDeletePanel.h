#pragma once

#include <QObject>
#include <functional>

#include "shredding/SecureDeleteList.h"
#include "views/WindowPanel.h"

class Dialogs;
class QTableWidget;
class QWidget;
class StatusReport;
class WorkStop;

// Binds the secure delete panel of the main window (the grid msfgFileToDelete with its "S.No"
// and "File" columns, lblBrowseFileToDelete, lblRemoveFileToDelete, lblDeleteNow, the check
// box chkVerifyShred, and files dropped on the grid) to the secure delete list.
class SecureDeletePanel : public QObject, private DeleteListView {
    Q_OBJECT
  public:
    SecureDeletePanel(QWidget& window, Dialogs& dialogs, StatusReport& status,
                      std::function<void(WindowPanel)> showPanel, WorkStop& stop);

    SecureDeleteList& list() { return m_list; }
    void AddPathToDeleteList(const QString& path) { m_list.AddPathToDeleteList(path); }
    // A path handed to the program (its command line, or a later copy's): lists it and brings
    // the panel to the front. The empty text does nothing.
    void listHandedPath(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // DeleteListView
    void appendRow(int number, const QString& path) override;
    void removeRow(int row) override;
    void setRowNumber(int row, int number) override;
    void clearRows() override;

    QTableWidget* m_grid;
    std::function<void(WindowPanel)> m_showPanel;
    SecureDeleteList m_list;
};
