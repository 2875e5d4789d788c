#include "shredding/SecureDeleteList.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include "platform/Dialogs.h"
#include "platform/NativePath.h"
#include "platform/StatusReport.h"
#include "shredding/FileShredder.h"
#include "shredding/FolderTree.h"
#include "shredding/PumpingShredObserver.h"

Q_LOGGING_CATEGORY(lcDeleteList, "dorvane.deletelist", QtWarningMsg)

namespace {

const QString kTitle = QStringLiteral("Dorvane");
constexpr int kCleanStatusPanel = 11;

// Lists every entry of a tree under its full path.
class ListingVisitor : public FolderTreeVisitor {
  public:
    explicit ListingVisitor(SecureDeleteList& list) : m_list(list) {}
    void entry(int, std::string_view folderPath, std::string_view name) override {
        QByteArray path(folderPath.data(), qsizetype(folderPath.size()));
        if (!path.endsWith('/'))
            path.append('/');
        path.append(name.data(), qsizetype(name.size()));
        m_list.append(NativePath::toText(path));
    }

  private:
    SecureDeleteList& m_list;
};

}  // namespace

SecureDeleteList::SecureDeleteList(DeleteListView& view, Dialogs& dialogs, StatusReport& status,
                                   std::function<void(int)> showPanel)
    : m_view(view), m_dialogs(dialogs), m_status(status), m_showPanel(std::move(showPanel)) {}

void SecureDeleteList::append(const QString& path) {
    qCDebug(lcDeleteList) << "listed:" << path;
    m_paths.append(path);
    m_view.appendRow(int(m_paths.size()), path);
}

void SecureDeleteList::AddPathToDeleteList(const QString& path) {
    if (path.isEmpty())
        return;
    struct stat status {};
    if (::stat(NativePath::toBytes(path).constData(), &status) == 0 && S_ISDIR(status.st_mode))
        AddFolderToDeleteList(path);
    else
        append(path);
}

void SecureDeleteList::AddFolderToDeleteList(const QString& folder) {
    ListingVisitor visitor(*this);
    // Rows carry full paths even when the folder was named relative to the working folder.
    QByteArray path = NativePath::toBytes(folder);
    if (!path.startsWith('/')) {
        char* workingFolder = ::getcwd(nullptr, 0);
        if (workingFolder == nullptr)
            return;
        path = QByteArray(workingFolder) + '/' + path;
        ::free(workingFolder);
    }
    visitFolderTree(path.toStdString(), visitor);
}

void SecureDeleteList::Browse() {
    const QString chosen =
        m_dialogs.openFile(QStringLiteral("Select the file to permanently delete"), QString());
    if (!chosen.isEmpty())
        append(chosen);
}

void SecureDeleteList::drop(const QList<QUrl>& urls) {
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    const QString path = urls.first().toLocalFile();
    if (!path.isEmpty())
        append(path);
}

void SecureDeleteList::Remove(int row) {
    if (row < 0 || row >= m_paths.size())
        return;
    if (!m_dialogs.question(QStringLiteral("Are you sure you want to remove ") + m_paths[row] +
                                QStringLiteral(" from this list?"),
                            kTitle, DialogIcon::Question))
        return;
    // Asking let events through: the row may have gone meanwhile.
    if (row >= m_paths.size())
        return;
    m_paths.removeAt(row);
    if (m_paths.isEmpty()) {
        m_view.clearRows();
        return;
    }
    m_view.removeRow(row);
    for (int i = row; i < m_paths.size(); ++i)
        m_view.setRowNumber(i, i + 1);
}

void SecureDeleteList::DeleteNow() {
    if (m_paths.isEmpty() || m_deleting)
        return;
    if (!m_dialogs.question(
            QStringLiteral("This will permanently delete all the files that you have added here. "
                           "You will not be able to recover it later.\r\n"
                           "Are you sure you want to continue?"),
            kTitle, DialogIcon::Critical))
        return;
    QScopedValueRollback deleting(m_deleting, true);
    m_showPanel(kCleanStatusPanel);

    // The rows as they were when the user said yes: the list may change while events are let
    // through, and only what was asked about is destroyed.
    const QStringList paths = m_paths;
    EventPump pump = windowEventPump();
    PumpingShredObserver observer(pump);
    FileShredder shredder(m_status, &observer);
    for (const QString& path : paths) {
        pump.maybe();
        m_status.showCleanStatus(QStringLiteral("Permanently deleting file : ") + path);
        shredder.shred(path);
    }
    m_status.showCleanStatus(QStringLiteral("Finished Deleting ") + QString::number(paths.size()) +
                             QStringLiteral(" Files."));
}
