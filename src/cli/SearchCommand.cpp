#include "cli/SearchCommand.h"

#include <QJsonArray>
#include <QJsonObject>

#include "cli/CliServices.h"
#include "cli/CommandOutput.h"
#include "cli/TerminalProgress.h"
#include "patterns/PatternList.h"
#include "platform/Drives.h"
#include "shredding/DriveWalker.h"
#include "shredding/FileShredder.h"
#include "shredding/KeptFiles.h"
#include "shredding/ListedFile.h"

namespace {

class SearchListener : public DriveWalkListener {
  public:
    SearchListener(TerminalProgress& progress, CommandOutput& output, WorkStop& stop,
                   bool shredFound)
        : m_progress(progress),
          m_output(output),
          m_stop(stop),
          m_shredFound(shredFound),
          m_shredder(progress) {}

    void setWalker(DriveWalker& walker) { m_walker = &walker; }
    void yieldPoint(const WalkPosition& position) override {
        if (!position.file().empty() && (++m_examined & 255) == 0)
            m_progress.setSeen(m_examined, QStringLiteral("files looked at"));
        if (m_stop.isRequested())
            m_walker->cancel();
    }
    void fileMatched(const MatchedFile& file) override {
        if (m_stop.isRequested())
            return;
        QJsonObject entry{{QStringLiteral("path"), file.path},
                          {QStringLiteral("bytes"), double(file.size)}};
        m_bytes += file.size;
        QString line = file.path + QStringLiteral(" (") + CommandOutput::size(file.size) + ')';
        if (m_shredFound) {
            const ListedFile seen =
                ListedFile::inFolder(file.folderDescriptor, {}, file.nativeName, file.path);
            const std::string name(file.nativeName);
            const ShredResult result =
                seen.identified ? m_shredder.shredAt(file.folderDescriptor, name, seen.identity)
                                : m_shredder.shredAt(file.folderDescriptor, name);
            m_kept.note(file.path, result);
            entry.insert(QStringLiteral("destroyed"), result.kept == KeptReason::None);
            if (result.kept != KeptReason::None)
                entry.insert(QStringLiteral("reason"), KeptFiles::reasonText(result.kept));
            line = (result.kept == KeptReason::None ? QStringLiteral("shredded  ")
                                                    : QStringLiteral("kept      ")) +
                   line;
        }
        m_found.append(entry);
        m_output.line(line);
    }

    const QJsonArray& found() const { return m_found; }
    qint64 bytes() const { return m_bytes; }
    const KeptFiles& kept() const { return m_kept; }

  private:
    TerminalProgress& m_progress;
    CommandOutput& m_output;
    WorkStop& m_stop;
    bool m_shredFound;
    FileShredder m_shredder;
    DriveWalker* m_walker = nullptr;
    qint64 m_examined = 0;
    qint64 m_bytes = 0;
    QJsonArray m_found;
    KeptFiles m_kept;
};

}  // namespace

ExitStatus SearchCommand::run(const CliRequest& request) {
    QJsonObject document{{QStringLiteral("command"), QStringLiteral("search")},
                         {QStringLiteral("clean"), request.cleanFound}};
    if (request.cleanFound && !m_services.busyLock().take()) {
        m_output.problem(QStringLiteral(
            "Dorvane is cleaning or shredding right now; nothing was searched. Try again once it "
            "has finished."));
        document.insert(QStringLiteral("refused"), true);
        return m_output.finish(document, QStringLiteral("Nothing searched."));
    }
    const PatternList patterns(request.patterns);
    SearchListener listener(m_progress, m_output, m_services.workStop(), request.cleanFound);
    DriveWalker walker(Drives(m_services.paths().environment()).roots(), patterns, listener);
    listener.setWalker(walker);
    m_progress.setLabel(QStringLiteral("searching"));
    walker.walk();

    for (const KeptFiles::Entry& entry : listener.kept().entries())
        m_output.problem(entry.path + QStringLiteral(": ") + KeptFiles::reasonText(entry.reason));
    if (walker.unreadableFolders() > 0)
        m_output.problem(QStringLiteral("%1 folders could not be read; their files were not "
                                        "looked at")
                             .arg(walker.unreadableFolders()));
    const bool stopped = m_services.workStop().isRequested();
    if (stopped)
        m_output.problem(QStringLiteral("stopped by a signal before the end"));
    document.insert(QStringLiteral("files"), listener.found());
    document.insert(QStringLiteral("stopped"), stopped);
    const qsizetype found = listener.found().size();
    QString summary =
        QStringLiteral("Found %1 files (%2)").arg(found).arg(CommandOutput::size(listener.bytes()));
    if (request.cleanFound)
        summary += QStringLiteral("; %1 shredded, %2 not destroyed")
                       .arg(found - listener.kept().entries().size())
                       .arg(listener.kept().entries().size());
    const ExitStatus status = m_output.finish(document, summary + '.');
    if (request.cleanFound)
        m_services.busyLock().release();
    return status;
}
