#include "cli/ShredCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <cerrno>
#include <cstring>

#include "cli/CliDialogs.h"
#include "cli/CliServices.h"
#include "cli/CommandOutput.h"
#include "cli/TerminalProgress.h"
#include "fs/NativePath.h"
#include "shredding/FileShredder.h"
#include "shredding/KeptFiles.h"
#include "shredding/SecureDeleteList.h"

namespace {

class NoRows : public DeleteListView {
  public:
    void appendRow(int, const QString&) override {}
    void removeRow(int) override {}
    void setRowNumber(int, int) override {}
    void clearRows() override {}
};

// The path made whole against the working folder, without resolving links.
QString wholePath(const QString& path) {
    if (path.startsWith('/'))
        return path;
    char* folder = ::getcwd(nullptr, 0);
    if (folder == nullptr)
        return path;
    const QString whole = NativePath::toText(folder) + '/' + path;
    ::free(folder);
    return whole;
}

}  // namespace

ExitStatus ShredCommand::run(const CliRequest& request) {
    QJsonObject document{{QStringLiteral("command"), QStringLiteral("shred")},
                         {QStringLiteral("verify"), request.verify}};
    if (!m_services.busyLock().take()) {
        m_output.problem(QStringLiteral(
            "Dorvane is cleaning or shredding right now; nothing was shredded. Try again once it "
            "has finished."));
        document.insert(QStringLiteral("refused"), true);
        return m_output.finish(document, QStringLiteral("Nothing shredded."));
    }

    NoRows rows;
    CliDialogs dialogs([this](const QString& text) { m_output.problem(text); });
    SecureDeleteList list(
        rows, dialogs, m_progress, [] {}, m_services.workStop());
    for (const QString& path : request.paths) {
        const QString whole = wholePath(path);
        struct stat status {};
        if (::lstat(NativePath::toBytes(whole).constData(), &status) != 0) {
            m_output.problem(path + QStringLiteral(": ") +
                             QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        list.AddPathToDeleteList(whole);
    }

    FileShredder shredder(m_progress);
    KeptFiles kept;
    QJsonArray files;
    const std::vector<ListedFile>& listed = list.files();
    m_progress.setTotal(int(listed.size()));
    int done = 0;
    for (const ListedFile& file : listed) {
        if (m_services.workStop().isRequested())
            break;
        m_progress.setLabel(file.path);
        const ShredResult result = shredder.shredListed(file);
        kept.note(file.path, result);
        m_progress.setDone(++done);
        QJsonObject entry{{QStringLiteral("path"), file.path},
                          {QStringLiteral("destroyed"), result.kept == KeptReason::None}};
        if (result.kept != KeptReason::None)
            entry.insert(QStringLiteral("reason"), KeptFiles::reasonText(result.kept));
        files.append(entry);
        m_output.line((result.kept == KeptReason::None ? QStringLiteral("shredded  ")
                                                       : QStringLiteral("kept      ")) +
                      file.path);
    }

    for (const KeptFiles::Entry& entry : kept.entries())
        m_output.problem(entry.path + QStringLiteral(": ") + KeptFiles::reasonText(entry.reason));
    if (list.unreadableFolders() > 0)
        m_output.problem(QStringLiteral("%1 folders could not be read; their files were not "
                                        "shredded")
                             .arg(list.unreadableFolders()));
    if (request.verify)
        m_output.problem(QStringLiteral(
            "--verify: reading the files back is not available yet; nothing was verified"));
    const bool stopped = m_services.workStop().isRequested();
    if (stopped)
        m_output.problem(QStringLiteral("stopped by a signal before the end"));
    document.insert(QStringLiteral("files"), files);
    document.insert(QStringLiteral("stopped"), stopped);
    const QString summary = QStringLiteral("Shredded %1 of %2 files; %3 not destroyed.")
                                .arg(done - kept.entries().size())
                                .arg(listed.size())
                                .arg(kept.entries().size());
    const ExitStatus status = m_output.finish(document, summary);
    m_services.busyLock().release();
    return status;
}
