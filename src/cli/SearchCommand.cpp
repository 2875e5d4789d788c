#include "cli/SearchCommand.h"

#include <QJsonObject>

#include "cli/CliServices.h"
#include "cli/CommandOutput.h"
#include "cli/ShredOutcomes.h"
#include "cli/TerminalProgress.h"
#include "patterns/PatternList.h"
#include "platform/Drives.h"
#include "shredding/DriveWalker.h"
#include "shredding/FileShredder.h"

namespace {

class SearchListener : public DriveWalkListener {
  public:
    SearchListener(TerminalProgress& progress, CommandOutput& output, WorkStop& stop,
                   bool shredFound, bool verify)
        : m_progress(progress),
          m_output(output),
          m_stop(stop),
          m_shredFound(shredFound),
          m_shredder(progress) {
        m_shredder.setVerification(verify);
    }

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
        // Each file goes out as it is found; nothing of it is kept.
        QJsonObject entry{{QStringLiteral("path"), file.path},
                          {QStringLiteral("bytes"), double(file.size)}};
        m_bytes += file.size;
        ++m_foundCount;
        const QString shown =
            file.path + QStringLiteral(" (") + CommandOutput::size(file.size) + ')';
        if (!m_shredFound) {
            if (m_output.isJson())
                m_output.arrayEntry(entry);
            else
                m_output.line(shown);
            return;
        }
        // Shredded only as the very file the walk looked at; the line comes once its batch is
        // finished.
        m_shredder.shredAt(file.folderDescriptor, std::string(file.nativeName), &file.identity,
                           [this, entry, shown, path = file.path](const ShredResult& result) {
                               const QString line = m_outcomes.note(path, result, entry, shown);
                               if (m_output.isJson())
                                   m_output.arrayEntry(m_outcomes.lastFile());
                               else
                                   m_output.line(line);
                           });
    }
    // The files whose lines are still held back, once the walk has ended.
    void finishShredding() { m_shredder.finishBatch(); }

    qint64 foundCount() const { return m_foundCount; }
    qint64 bytes() const { return m_bytes; }
    const ShredOutcomes& outcomes() const { return m_outcomes; }

  private:
    TerminalProgress& m_progress;
    CommandOutput& m_output;
    WorkStop& m_stop;
    bool m_shredFound;
    FileShredder m_shredder;
    DriveWalker* m_walker = nullptr;
    qint64 m_examined = 0;
    qint64 m_bytes = 0;
    qint64 m_foundCount = 0;
    ShredOutcomes m_outcomes{ShredOutcomes::Files::LastOnly};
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
    SearchListener listener(m_progress, m_output, m_services.workStop(), request.cleanFound,
                            request.verify);
    DriveWalker walker(Drives(m_services.paths().environment()).roots(), patterns, listener);
    listener.setWalker(walker);
    m_progress.setLabel(QStringLiteral("searching"));
    m_output.startArray(document, QStringLiteral("files"));
    walker.walk();
    listener.finishShredding();

    if (request.cleanFound)
        listener.outcomes().finish(m_output, document);
    if (walker.unreadableFolders() > 0)
        m_output.problem(CommandOutput::unreadableFolders(walker.unreadableFolders(), "looked at"));
    const bool stopped = m_services.workStop().isRequested();
    if (stopped)
        m_output.problem(QStringLiteral("stopped by a signal before the end"));
    document.insert(QStringLiteral("stopped"), stopped);
    const qint64 found = listener.foundCount();
    QString summary = QStringLiteral("Found %1 (%2)")
                          .arg(CommandOutput::counted(found, "file", "files"))
                          .arg(CommandOutput::size(listener.bytes()));
    if (request.cleanFound) {
        const ShredOutcomes& outcomes = listener.outcomes();
        summary += QStringLiteral("; %1 shredded, %2 not destroyed%3")
                       .arg(outcomes.shredded())
                       .arg(outcomes.report().kept().entries().size())
                       .arg(outcomes.linksAndMissing());
    }
    const ExitStatus status = m_output.finish(document, summary + '.');
    if (request.cleanFound)
        m_services.busyLock().release();
    return status;
}
