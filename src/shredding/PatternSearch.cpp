#include "shredding/PatternSearch.h"

#include <QScopedValueRollback>

#include "fs/BusyLock.h"
#include "patterns/PatternList.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "platform/StatusReport.h"
#include "shredding/CleanQuestion.h"
#include "shredding/PatternSearchView.h"
#include "shredding/PumpingShredObserver.h"
#include "shredding/SearchFigures.h"
#include "shredding/UnreadableFolders.h"

namespace {

QString summary(int count, qint64 bytes) {
    return QStringLiteral("Total Files deleted:") + QString::number(count) +
           QStringLiteral("\r\n----------------------------\r\nTotal Space Saved:") +
           SearchFigures::megabytes(bytes);
}

}  // namespace

PatternSearch::PatternSearch(PatternFile patterns, Drives drives, Dialogs& dialogs,
                             StatusReport& status, PatternSearchView& view, WorkStop& stop)
    : m_patterns(std::move(patterns)),
      m_drives(std::move(drives)),
      m_dialogs(dialogs),
      m_view(view),
      m_status(status),
      m_shredder(status, this),
      m_pump([this] { pump(); }, EventPump::kDefaultIntervalMs, &stop) {}

void PatternSearch::StartFileSearch() {
    if (isBusy())
        return;
    const QStringList patterns = m_patterns.readPatterns().value_or(QStringList());
    if (patterns.isEmpty()) {
        m_dialogs.information(QStringLiteral("You Have no Patterns in the List"), programTitle(),
                              DialogIcon::Information);
        return;
    }
    m_autoClean = m_view.isAutoCleanTicked();
    if (m_autoClean) {
        if (!m_dialogs.question(cleanQuestion(), programTitle(), DialogIcon::Question))
            return;
        m_view.setCleanShown(false);
    }
    if (m_pump.stopRequested())
        return;

    {
        QScopedValueRollback searching(m_searching, true);
        // A search that cleans as it finds destroys files all along.
        const BusyLock::Scope busy(m_autoClean && m_pump.workStop() ? m_pump.workStop()->busyLock()
                                                                    : nullptr);
        m_view.setSideBarPageEnabled(false);
        // The list is still growing: nothing is cleaned from it before the walk is over.
        m_view.setCleanEnabled(false);
        clearResults();
        m_view.showResultsPanel();
        m_view.letEventsThrough();

        m_foundCount = 0;
        m_totalBytes = 0;
        m_kept.clear();
        ShowFileSearchProgress();
        GetFileList(patterns);
    }
    if (m_pump.stopRequested())
        return;
    finishSearch();
    m_view.setSideBarPageEnabled(true);
}

void PatternSearch::Cancel() {
    if (m_walker)
        m_walker->cancel();
    if (m_view.isAutoCleanTicked())
        m_view.setCleanShown(true);
    m_view.setSideBarPageEnabled(true);
}

void PatternSearch::Clean() {
    if (isBusy())
        return;
    m_foundCount = 0;
    m_totalBytes = 0;
    if (!m_dialogs.question(cleanQuestion(), programTitle(), DialogIcon::Question) ||
        m_pump.stopRequested())
        return;

    m_kept.clear();
    {
        QScopedValueRollback cleaning(m_cleaning, true);
        const BusyLock::Scope busy(m_pump.workStop() ? m_pump.workStop()->busyLock() : nullptr);
        m_view.setCleanEnabled(false);
        m_view.setCancelEnabled(false);
        m_view.letEventsThrough();
        for (std::size_t row = 0; row < m_results.size(); ++row) {
            m_pump.maybe();
            if (m_pump.stopRequested())
                return;
            if (!m_view.isResultTicked(int(row)))
                continue;
            m_totalBytes += m_results[row].size;
            ++m_foundCount;
            m_kept.note(m_results[row].location, shredFoundFile(m_shredder, m_results[row]));
            m_view.showCounters(
                QStringLiteral("Files Deleted: ") + QString::number(m_foundCount),
                QStringLiteral("Used Space: ") + SearchFigures::megabytes(m_totalBytes));
        }
    }
    m_dialogs.information(withKeptFiles(summary(m_foundCount, m_totalBytes)), programTitle(),
                          DialogIcon::Information);
    clearResults();
    m_view.setCleanEnabled(true);
    m_view.setCancelEnabled(true);
    m_view.showPatternPanel();
}

void PatternSearch::ShowFileSearchProgress() {
    const QString count = QString::number(m_foundCount);
    const QString megabytes = SearchFigures::megabytes(m_totalBytes);
    if (m_autoClean)
        m_view.showCounters(QStringLiteral("Files Deleted: ") + count,
                            QStringLiteral("Space Saved: ") + megabytes);
    else
        m_view.showCounters(QStringLiteral("Files Found: ") + count,
                            QStringLiteral("Used Space: ") + megabytes);
}

void PatternSearch::GetFileList(const QStringList& patterns) {
    const PatternList list(patterns);
    m_lastFolder.clear();
    m_lastFile.clear();
    DriveWalker walker(m_drives.roots(), list, *this);
    m_walker = &walker;
    walker.walk();
    m_walker = nullptr;
    m_unreadableFolders = walker.unreadableFolders();
    showProgress();
}

void PatternSearch::finishSearch() {
    if (!m_autoClean) {
        m_view.setCleanEnabled(true);
        m_view.setCancelEnabled(true);
        m_view.setResultsHeading(QStringLiteral("Search Results"),
                                 QStringLiteral("You Can select and delete Files"));
        m_dialogs.information(UnreadableFolders::appendedTo(QStringLiteral("Search Completed..."),
                                                            m_unreadableFolders),
                              programTitle(), DialogIcon::Information);
        return;
    }
    m_view.setCleanShown(true);
    m_view.setCleanEnabled(true);
    m_dialogs.information(withKeptFiles(UnreadableFolders::appendedTo(
                              QStringLiteral("Files deleted Successfully"), m_unreadableFolders)),
                          programTitle(), DialogIcon::Information);
    clearResults();
    m_view.showPatternPanel();
}

QString PatternSearch::withKeptFiles(const QString& message) {
    if (m_kept.isEmpty())
        return message;
    m_status.showCleanStatus(m_kept.text());
    return message + QStringLiteral("\r\n\r\n") + m_kept.text();
}

void PatternSearch::clearResults() {
    m_view.clearResults();
    m_results.clear();
    m_shownResults = 0;
}

void PatternSearch::pump() {
    if (m_searching)
        showProgress();
    m_view.letEventsThrough();
}

// Brings the window up to date with the walk: the file it is at, the new results, the counters.
void PatternSearch::showProgress() {
    if (!m_lastFile.empty()) {
        m_view.showSearchProgress(QStringLiteral("Searching: ") +
                                  WalkPosition(m_lastFolder, m_lastFile).path());
    }
    if (m_shownResults < m_results.size()) {
        m_view.addResults(std::span(m_results).subspan(m_shownResults));
        m_shownResults = m_results.size();
    }
    ShowFileSearchProgress();
}

void PatternSearch::yieldPoint(const WalkPosition& position) {
    if (position.file().empty()) {
        m_lastFolder.assign(position.folder());
        m_lastFile.clear();
    } else {
        m_lastFile.assign(position.file());
    }
    m_pump.maybeAtFrequentPoint();
    if (m_pump.stopRequested() && m_walker)
        m_walker->cancel();
}

void PatternSearch::fileMatched(const MatchedFile& match) {
    // The walker finishes the folder it is in after a cancel.
    if (m_pump.stopRequested())
        return;
    m_results.push_back(FoundFile::from(match, m_linkFreeFolders));
    ++m_foundCount;
    m_totalBytes += match.size;
    // Shredded through the walk's open folder, as the very file just looked at.
    if (m_autoClean) {
        const ListedFile& listed = m_results.back().listed;
        m_kept.note(
            match.path,
            listed.identified
                ? m_shredder.shredAt(match.folderDescriptor, std::string(match.nativeName),
                                     listed.identity)
                : m_shredder.shredAt(match.folderDescriptor, std::string(match.nativeName)));
    }
}

void PatternSearch::passDone(int, PassKind, bool) {
    m_pump.maybe();
}

bool PatternSearch::runLongStep(std::int64_t bytes, const std::function<bool()>& step) {
    return runStepServingEvents(bytes, step, m_pump.workStop());
}
