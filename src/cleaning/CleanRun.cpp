#include "cleaning/CleanRun.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

#include "browser/LeftAloneStores.h"
#include "cleaning/CleanRunWindow.h"
#include "fs/BusyLock.h"
#include "fs/WorkStop.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "platform/StatusReport.h"
#include "session/SystemRestart.h"
#include "settings/Options.h"
#include "shredding/CleanQuestion.h"
#include "shredding/UnreadableFolders.h"

CleanRun::CleanRun(CleanRunWindow& window, Options& options, StatusReport& status, Dialogs& dialogs,
                   SystemRestart& restart, const Clock& clock, WorkStop& stop)
    : m_window(window),
      m_options(options),
      m_status(status),
      m_dialogs(dialogs),
      m_restart(restart),
      m_clock(clock),
      m_stop(stop) {}

void CleanRun::setCleaner(CleanCategories::Step step, Cleaner cleaner) {
    m_cleaners[step] = std::move(cleaner);
}

void CleanRun::CleanNow() {
    // The tray menu stays usable while a run lets events through; a second run must not start
    // inside the first.
    if (m_running)
        return;
    if (!m_dialogs.question(cleanQuestion(), programTitle(), DialogIcon::Question) ||
        m_stop.isRequested())
        return;

    {
        QScopedValueRollback running(m_running, true);
        const BusyLock::Scope busy(m_stop.busyLock());
        m_window.setWindowEnabled(false);
        m_window.setBusyPointer(true);
        m_unreadableFolders = 0;
        RunCleaners();
        if (m_stop.isRequested()) {
            // The program is closing; it saves the settings itself once the run has returned.
            m_window.setWindowEnabled(true);
            m_window.setBusyPointer(false);
            return;
        }
        m_window.refillKeepCookies();
        const QString finished = UnreadableFolders::appendedTo(
            m_notCleaned.empty()
                ? QStringLiteral("Finished cleaning the system\r\nPlease restart your pc")
                : notCleanedText() + QStringLiteral("\r\nPlease restart your pc"),
            m_unreadableFolders);
        const QString report = closingReport(ForStatus);
        m_status.showCleanStatus(report.isEmpty() ? finished
                                                  : finished + QStringLiteral("\r\n") + report);
        m_options.setLastScan(stamp(m_clock.now()));
        m_window.saveSettings();
        m_window.setWindowEnabled(true);
        m_window.setBusyPointer(false);
    }

    if (const QString notDone = closingReport(ForMessage); !notDone.isEmpty())
        m_dialogs.information(notDone, programTitle(), DialogIcon::Warning);
    const QString restartQuestion = QStringLiteral(
        "Finished cleaning files. The system needs to be rebooted to complete the cleaning "
        "process. Press Yes to reboot now!");
    if (m_dialogs.question(restartQuestion, programTitle(), DialogIcon::Question))
        RebootSystem();
}

void CleanRun::RunCleaners() {
    m_kept.clear();
    m_notCleaned.clear();
    if (m_leftAlone)
        m_leftAlone->clear();
    m_window.setBusyPointer(true);
    m_window.showCleanStatusPanel();
    for (const CleanCategories::Step step : stepsToRun()) {
        if (m_stop.isRequested())
            break;
        if (m_stepStarted)
            m_stepStarted(step);
        m_cleaners.at(step)();
    }
    m_window.setBusyPointer(false);
}

QList<CleanCategories::Step> CleanRun::stepsToRun() const {
    QList<CleanCategories::Step> steps;
    for (const CleanCategories::Category& category : CleanCategories::inRunOrder()) {
        if (category.box && !m_options.isTicked(*category.box))
            continue;
        const auto cleaner = m_cleaners.find(category.step);
        if (cleaner != m_cleaners.end() && cleaner->second)
            steps << category.step;
    }
    return steps;
}

QString CleanRun::notCleaned(CleanCategories::Step step) const {
    const auto found = m_notCleaned.find(step);
    return found == m_notCleaned.end() ? QString() : found->second;
}

QString CleanRun::notCleanedText() const {
    QString text = QStringLiteral("Not everything was cleaned:");
    for (const auto& [step, line] : m_notCleaned)
        text += QStringLiteral("\r\n") + line;
    return text;
}

QString CleanRun::closingReport(ReportFor place) const {
    QStringList parts;
    if (place == ForMessage && !m_notCleaned.empty())
        parts << notCleanedText();
    if (const QString shreds = place == ForStatus ? m_kept.text() : m_kept.warning();
        !shreds.isEmpty())
        parts << shreds;
    if (m_leftAlone && !m_leftAlone->isEmpty())
        parts << m_leftAlone->report();
    return parts.join(QStringLiteral("\r\n"));
}

void CleanRun::RebootSystem() {
    m_restart.restart();
}

QString CleanRun::stamp(const QDateTime& time, const QLocale& locale) {
    // The long time format may name the time zone; the stamp is local time without it.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return locale.toString(time.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(time.time(), timeFormat.trimmed());
}
