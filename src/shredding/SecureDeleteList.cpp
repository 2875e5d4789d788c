#include "shredding/SecureDeleteList.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "fs/BusyLock.h"
#include "fs/FileDescriptor.h"
#include "fs/FolderWalk.h"
#include "fs/NamedPath.h"
#include "fs/NativePath.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "platform/StatusReport.h"
#include "shredding/FileShredder.h"
#include "shredding/PumpingShredObserver.h"
#include "shredding/ShredReport.h"
#include "shredding/UnreadableFolders.h"

Q_LOGGING_CATEGORY(lcDeleteList, "dorvane.deletelist", QtWarningMsg)

namespace {

// Lists every entry of a tree under its full path, with the file it is now. The walk follows
// no link below the top folder, so each folder's link-free path is the top's with the rest of
// its path.
class ListingVisitor : public FolderWalkVisitor {
  public:
    ListingVisitor(SecureDeleteList& list, std::string_view top)
        : m_list(list), m_topLength(top.size()), m_linkFreeTop(m_folders.of(top)) {}
    void entry(const WalkFolder& folder, std::string_view name) override {
        const std::string_view folderPath = folder.path;
        QByteArray path(folderPath.data(), qsizetype(folderPath.size()));
        if (!path.endsWith('/'))
            path.append('/');
        path.append(name.data(), qsizetype(name.size()));
        const std::string_view below = folderPath.substr(std::min(m_topLength, folderPath.size()));
        m_list.append(ListedFile::inFolder(
            folder.fd, m_linkFreeTop + QByteArray(below.data(), qsizetype(below.size())), name,
            NativePath::toText(path)));
    }
    void folderUnreadable(std::string_view) override { ++unreadableFolders; }

    int unreadableFolders = 0;

  private:
    SecureDeleteList& m_list;
    LinkFreeFolders m_folders;
    std::size_t m_topLength;
    QByteArray m_linkFreeTop;
};

void tell(StatusReport& status, Dialogs& dialogs, const QString& finished,
          const ShredReport& report) {
    if (report.isEmpty()) {
        status.showCleanStatus(finished);
        return;
    }
    status.showCleanStatus(finished + QStringLiteral("\r\n") + report.text());
    if (const QString warning = report.warning(); !warning.isEmpty())
        dialogs.information(warning, programTitle(), DialogIcon::Warning);
}

}  // namespace

SecureDeleteList::SecureDeleteList(DeleteListView& view, Dialogs& dialogs, StatusReport& status,
                                   std::function<void()> showCleanStatusPanel, WorkStop& stop)
    : m_view(view),
      m_dialogs(dialogs),
      m_status(status),
      m_showCleanStatusPanel(std::move(showCleanStatusPanel)),
      m_stop(stop) {}

void SecureDeleteList::append(const QString& path) {
    append(ListedFile::atPath(path));
}

void SecureDeleteList::append(ListedFile file) {
    m_paths.append(file.path);
    m_files.push_back(std::move(file));
    m_view.appendRow(int(m_paths.size()), m_paths.last());
    qCDebug(lcDeleteList) << "listed:" << m_paths.last();
}

void SecureDeleteList::AddPathToDeleteList(const QString& path) {
    if (path.isEmpty())
        return;
    // The entry the path names is looked at itself: a link to a folder, with a slash after it
    // or not, stands for the link, never for the tree it points to.
    const QByteArray named = NamedPath::whole(NativePath::toBytes(path));
    struct stat status {};
    if (::lstat(named.constData(), &status) == 0 && S_ISDIR(status.st_mode))
        AddFolderToDeleteList(NativePath::toText(named));
    else
        append(path);
}

void SecureDeleteList::AddFolderToDeleteList(const QString& folder) {
    // Rows carry full paths even when the folder was named relative to the working folder.
    const QByteArray path = NamedPath::whole(NativePath::toBytes(folder));
    if (!path.startsWith('/'))
        return;
    const std::string top = path.toStdString();
    // The folder itself is not followed either, should a link have taken its place.
    const FileDescriptor folderFd(
        ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folderFd.isValid()) {
        if (errno == ELOOP || errno == ENOTDIR)
            append(NativePath::toText(path));
        else if (errno != ENOENT)
            ++m_unreadableFolders;
        return;
    }
    ListingVisitor visitor(*this, top);
    FolderWalk().walk(folderFd.get(), top, visitor);
    m_unreadableFolders += visitor.unreadableFolders;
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
                            programTitle(), DialogIcon::Question))
        return;
    // Asking let events through: the row may have gone meanwhile.
    if (row >= m_paths.size())
        return;
    m_paths.removeAt(row);
    m_files.erase(m_files.begin() + row);
    if (m_paths.isEmpty()) {
        m_unreadableFolders = 0;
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
            programTitle(), DialogIcon::Critical) ||
        m_stop.isRequested())
        return;
    QScopedValueRollback deleting(m_deleting, true);
    const BusyLock::Scope busy(m_stop.busyLock());
    m_showCleanStatusPanel();

    // The rows as they were when the user said yes: the list may change while events are let
    // through, and only what was asked about is destroyed.
    const std::vector<ListedFile> files = m_files;
    EventPump pump = windowEventPump(m_stop);
    PumpingShredObserver observer(pump);
    ShredReport kept;
    FileShredder shredder(m_status, &observer);
    shredder.setVerification(m_verify);
    for (const ListedFile& file : files) {
        pump.maybe();
        if (pump.stopRequested()) {
            shredder.finishBatch();  // the files under way are finished
            return;
        }
        m_status.showCleanStatus(QStringLiteral("Permanently deleting file : ") + file.path);
        shredder.shredListed(file, [&kept, path = file.path](const ShredResult& result) {
            kept.note(path, result);
        });
    }
    shredder.finishBatch();
    tell(m_status, m_dialogs,
         UnreadableFolders::appendedTo(QStringLiteral("Finished Deleting ") +
                                           QString::number(qsizetype(files.size())) +
                                           QStringLiteral(" Files."),
                                       m_unreadableFolders),
         kept);
}
