#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <vector>

#include "shredding/ListedFile.h"

class Dialogs;
class StatusReport;
class WorkStop;

// Shows the rows of the secure delete list. Rows count from 0; the number shown in a row is
// its position counted from 1.
class DeleteListView {
  public:
    virtual ~DeleteListView() = default;
    virtual void appendRow(int number, const QString& path) = 0;
    virtual void removeRow(int row) = 0;
    virtual void setRowNumber(int row, int number) = 0;
    virtual void clearRows() = 0;
};

// The list of paths the user means to destroy, and its four actions: adding (one path, a whole
// folder tree, the file dialog, a drop), removing one row, and destroying them all. The list
// is never saved; the same path may be listed more than once.
class SecureDeleteList {
  public:
    // `showCleanStatusPanel` brings the panel that shows the destruction's progress to the front.
    SecureDeleteList(DeleteListView& view, Dialogs& dialogs, StatusReport& status,
                     std::function<void()> showCleanStatusPanel, WorkStop& stop);

    const QStringList& paths() const { return m_paths; }
    // The listed files, one for each path, as "Delete Now" destroys them.
    const std::vector<ListedFile>& files() const { return m_files; }

    // One row with the path as given.
    void append(const QString& path);
    // One row for a file found by a walk (its identity taken there).
    void append(ListedFile file);
    // An existing folder lists every file of its tree, each under its full path; anything else
    // is listed unchanged, a symbolic link too (with a slash after it or not: it stands for the
    // link, not for what it points to); an empty path adds nothing. "." components do not
    // count, so "." names the working folder.
    void AddPathToDeleteList(const QString& path);
    // Every file of the folder's tree, a deeper folder's files before those of the folder
    // above it, the folder's own files last. No link is followed below the folder and no
    // other mount is entered; a link is listed as an entry of its own. A folder of the tree
    // that cannot be read is left out with its tree and counted; the rest is listed.
    void AddFolderToDeleteList(const QString& folder);
    // The folders left out since the list was last empty; "Delete Now" ends its status with
    // their number, since their files were never listed and so are not destroyed.
    int unreadableFolders() const { return m_unreadableFolders; }

    // The file dialog; a chosen file is listed.
    void Browse();
    // The first dropped item, when it is a local file or folder (listed as a path).
    void drop(const QList<QUrl>& urls);
    // Asks, then removes the row (counted from 0) and numbers the rest anew. Nothing happens
    // for a row that is not in the list.
    void Remove(int row);
    // Asks, then shreds every listed path in order, showing each on the clean-status panel.
    // Each is reached without following a link and destroyed only while it is still the file
    // that was listed. The closing status adds the shred report (see ShredReport), and a
    // message names the files whose content is still on disk or failed their read-back. The rows
    // stay. A click while the paths are being shredded is ignored. Closing the program meanwhile
    // lets the file under way be finished and touches no further one.
    void DeleteNow();
    // Whether "Delete Now" reads each file back after its last pass; off until set, and never
    // saved.
    void setVerification(bool readBack) { m_verify = readBack; }
    bool verification() const { return m_verify; }

  private:
    DeleteListView& m_view;
    Dialogs& m_dialogs;
    StatusReport& m_status;
    std::function<void()> m_showCleanStatusPanel;
    WorkStop& m_stop;
    QStringList m_paths;
    int m_unreadableFolders = 0;
    std::vector<ListedFile> m_files;  // one for each path
    bool m_deleting = false;
    bool m_verify = false;
};
