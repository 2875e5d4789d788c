#include "cli/ShredCommand.h"

#include <unistd.h>

#include <QJsonObject>
#include <cstdlib>

#include "cli/CliDialogs.h"
#include "cli/CliServices.h"
#include "cli/CommandOutput.h"
#include "cli/ShredOutcomes.h"
#include "cli/TerminalProgress.h"
#include "fs/NativePath.h"
#include "shredding/FileShredder.h"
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
    // A path where nothing is stays listed, and its line says so.
    for (const QString& path : request.paths)
        list.AddPathToDeleteList(wholePath(path));

    ShredOutcomes outcomes;
    const std::vector<ListedFile>& listed = list.files();
    m_progress.setTotal(int(listed.size()));
    int done = 0;
    FileShredder shredder(m_progress);
    shredder.setVerification(request.verify);
    for (const ListedFile& file : listed) {
        if (m_services.workStop().isRequested())
            break;
        m_progress.setLabel(file.path);
        // A file's line comes once its removal has reached the disk.
        shredder.shredListed(file, [&, path = file.path](const ShredResult& result) {
            m_progress.setDone(++done);
            m_output.line(outcomes.note(path, result));
        });
    }
    shredder.finishBatch();

    outcomes.finish(m_output, document);
    if (list.unreadableFolders() > 0)
        m_output.problem(CommandOutput::unreadableFolders(list.unreadableFolders(), "shredded"));
    const bool stopped = m_services.workStop().isRequested();
    if (stopped)
        m_output.problem(QStringLiteral("stopped by a signal before the end"));
    document.insert(QStringLiteral("files"), outcomes.files());
    document.insert(QStringLiteral("stopped"), stopped);
    const qsizetype kept = outcomes.report().kept().entries().size();
    const QString summary = QStringLiteral("Shredded %1 of %2; %3 not destroyed%4.")
                                .arg(outcomes.shredded())
                                .arg(CommandOutput::counted(qint64(listed.size()), "file", "files"))
                                .arg(kept)
                                .arg(outcomes.linksAndMissing());
    const ExitStatus status = m_output.finish(document, summary);
    m_services.busyLock().release();
    return status;
}
