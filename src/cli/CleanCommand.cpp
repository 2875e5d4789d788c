#include "cli/CleanCommand.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <map>
#include <optional>

#include "browser/BrowserUrlCache.h"
#include "browser/LeftAloneStores.h"
#include "cleaning/CleanPreviews.h"
#include "cleaning/CleanRun.h"
#include "cleaning/CleanRunWindow.h"
#include "cleaning/FolderCleaners.h"
#include "cleaning/RegistryCleaners.h"
#include "cleaning/SweepPreview.h"
#include "cleaning/UrlCacheCleaner.h"
#include "cleaning/UrlCacheListing.h"
#include "cli/CategoryNames.h"
#include "cli/CliDialogs.h"
#include "cli/CliServices.h"
#include "cli/CommandOutput.h"
#include "cli/ShredOutcomes.h"
#include "cli/TerminalProgress.h"
#include "desktop/ClipboardWithHistories.h"
#include "fs/BusyLock.h"
#include "platform/Clock.h"
#include "session/SystemRestart.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

namespace {

using Step = CleanCategories::Step;

// The run's window, which the command line does not have.
class NoWindow : public CleanRunWindow {
  public:
    void setWindowEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void showCleanStatusPanel() override {}
    void refillKeepCookies() override {}
    void saveSettings() override {}
};

// The command line never offers a restart.
class NoRestart : public SystemRestart {
  public:
    void restart() override {}
};

bool isRegistryStep(Step step) {
    for (const RegistryCleaners::Cleaner& row : RegistryCleaners::table()) {
        if (row.step == step)
            return true;
    }
    return false;
}

// "Cookie:<login>@<host><path>": the host of a cookie address.
QString cookieHost(const QString& address) {
    const qsizetype at = address.indexOf('@');
    const QString rest = at < 0 ? address : address.mid(at + 1);
    const qsizetype slash = rest.indexOf('/');
    return slash < 0 ? rest : rest.left(slash);
}

UrlCacheListing::KeepRule keepRule(const QStringList& keptHosts) {
    return [keptHosts](const QString& address) {
        const QString host = cookieHost(address);
        for (const QString& kept : keptHosts) {
            if (host.compare(kept, Qt::CaseInsensitive) == 0 ||
                host.endsWith('.' + kept, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
}

QJsonObject itemJson(const PreviewItem& item) {
    QJsonObject object{{QStringLiteral("what"), item.what},
                       {QStringLiteral("state"), item.state == PreviewItem::State::WillGo
                                                     ? QStringLiteral("will-go")
                                                     : QStringLiteral("left-alone")}};
    if (item.bytes >= 0)
        object.insert(QStringLiteral("bytes"), double(item.bytes));
    if (!item.reason.isEmpty())
        object.insert(QStringLiteral("reason"), item.reason);
    return object;
}

QJsonObject listingJson(const CategoryListing& listing) {
    QJsonArray items;
    for (const PreviewItem& item : listing.items)
        items.append(itemJson(item));
    return {{QStringLiteral("name"), CategoryNames::of(listing.step)},
            {QStringLiteral("listed"), listing.previewed},
            {QStringLiteral("willGo"), double(listing.count(PreviewItem::State::WillGo))},
            {QStringLiteral("leftAlone"), double(listing.count(PreviewItem::State::LeftAlone))},
            {QStringLiteral("bytes"), double(listing.bytesToGo())},
            {QStringLiteral("items"), items}};
}

}  // namespace

ExitStatus CleanCommand::run(const CliRequest& request) {
    // The window makes the program folder on its first start; a clean saves its stamp there.
    m_services.paths().ensureProgramFolder();
    Options settings;
    CliDialogs dialogs([this](const QString& text) { m_output.problem(text); });
    SettingsStore store(m_services.paths().programFolder(), settings, dialogs);
    // Before the window's first save there is no pm.ini: its defaults are the settings.
    std::optional<SettingsStore::LoadFailure> unread;
    if (QFile::exists(store.iniPath()))
        unread = store.load();
    if (unread)
        m_output.problem(unread->detail);
    const QList<Step> steps = selection(request, settings);
    if (request.preview)
        return preview(request, steps);
    // The boxes after the value that stopped the loading show their defaults, not the user's
    // choice: a clean by them could take what the user left unticked.
    if (unread && !unread->boxesRead && request.categories.isEmpty()) {
        m_output.problem(QStringLiteral(
            "Nothing was cleaned: the ticked categories could not all be read. Name the "
            "categories with --category, or mend the file."));
        return m_output.finish({{QStringLiteral("command"), QStringLiteral("clean")},
                                {QStringLiteral("preview"), false},
                                {QStringLiteral("refused"), true}},
                               QStringLiteral("Nothing cleaned."));
    }
    if (!m_services.busyLock().take()) {
        m_output.problem(QStringLiteral(
            "Dorvane is cleaning or shredding right now; nothing was cleaned. Try again once it "
            "has finished."));
        return m_output.finish({{QStringLiteral("command"), QStringLiteral("clean")},
                                {QStringLiteral("preview"), false},
                                {QStringLiteral("refused"), true}},
                               QStringLiteral("Nothing cleaned."));
    }
    const ExitStatus status = clean(request, steps, settings, store);
    m_services.busyLock().release();
    return status;
}

QList<Step> CleanCommand::selection(const CliRequest& request, const Options& options) const {
    QList<Step> steps;
    for (const CleanCategories::Category& category : CleanCategories::inRunOrder()) {
        const bool chosen = request.categories.isEmpty()
                                ? !category.box || options.isTicked(*category.box)
                                : request.categories.contains(CategoryNames::of(category.step));
        if (chosen)
            steps << category.step;
    }
    return steps;
}

void CleanCommand::printListing(const CategoryListing& listing) {
    const QString name = CategoryNames::of(listing.step);
    if (!listing.previewed) {
        m_output.line(name + QStringLiteral(": (not previewed)"));
        return;
    }
    m_output.line(QStringLiteral("%1: %2 to delete (%3), %4 left alone")
                      .arg(name)
                      .arg(listing.count(PreviewItem::State::WillGo))
                      .arg(CommandOutput::size(listing.bytesToGo()))
                      .arg(listing.count(PreviewItem::State::LeftAlone)));
    for (const PreviewItem& item : listing.items) {
        const QString size = item.bytes >= 0
                                 ? QStringLiteral(" (") + CommandOutput::size(item.bytes) + ')'
                                 : QString();
        if (item.state == PreviewItem::State::WillGo)
            m_output.line(QStringLiteral("  delete  ") + item.what + size +
                          (item.reason.isEmpty() ? QString() : QStringLiteral(", ") + item.reason));
        else
            m_output.line(QStringLiteral("  keep    ") + item.what + QStringLiteral(" (") +
                          item.reason + ')');
    }
}

ExitStatus CleanCommand::preview(const CliRequest& request, const QList<Step>& steps) {
    UrlCacheListing urlCache(m_services.urlCache(), keepRule(request.keptCookies));
    CleanPreviews previews(m_services.registry(), urlCache, m_services.paths(),
                           m_services.workStop(), false);
    QJsonArray categories;
    qsizetype listed = 0;
    qsizetype willGo = 0;
    qsizetype leftAlone = 0;
    qint64 bytes = 0;
    int unlisted = 0;
    m_progress.setTotal(int(steps.size()));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (m_services.workStop().isRequested())
            break;
        m_progress.setLabel(CategoryNames::of(steps[i]));
        m_progress.setDone(int(i));
        CategoryPreview& category = previews.of(steps[i]);
        const CategoryListing listing = category.list();
        if (const auto* sweep = dynamic_cast<SweepPreview*>(&category);
            sweep != nullptr && sweep->unreadableFolders() > 0)
            m_output.problem(
                CommandOutput::unreadableFolders(sweep->unreadableFolders(), "looked at"));
        // Only the form asked for is made: a cache lists tens of thousands of items.
        if (m_output.isJson())
            categories.append(listingJson(listing));
        else
            printListing(listing);
        // What the clean would report as not done, the preview reports the same way.
        for (const QString& store : listing.storesLeftAlone)
            m_output.problem(store);
        ++listed;
        willGo += listing.count(PreviewItem::State::WillGo);
        leftAlone += listing.count(PreviewItem::State::LeftAlone);
        bytes += listing.bytesToGo();
        unlisted += listing.previewed ? 0 : 1;
    }
    if (m_services.workStop().isRequested())
        m_output.problem(QStringLiteral("stopped by a signal before the end"));
    QString summary = QStringLiteral("Preview: %1 to delete (%2), %3 left alone, in %4")
                          .arg(CommandOutput::counted(willGo, "item", "items"))
                          .arg(CommandOutput::size(bytes))
                          .arg(leftAlone)
                          .arg(CommandOutput::counted(listed, "category", "categories"));
    if (unlisted > 0)
        summary += QStringLiteral("; %1 not previewed").arg(unlisted);
    return m_output.finish({{QStringLiteral("command"), QStringLiteral("clean")},
                            {QStringLiteral("preview"), true},
                            {QStringLiteral("categories"), categories}},
                           summary + '.');
}

ExitStatus CleanCommand::clean(const CliRequest& request, const QList<Step>& steps,
                               Options& settings, SettingsStore& store) {
    // The run reads its own copy of the boxes: a --category choice is not saved to pm.ini.
    Options chosen;
    for (const CleanCategories::Category& category : CleanCategories::inRunOrder()) {
        if (category.box)
            chosen.setTicked(*category.box, steps.contains(category.step));
    }
    NoWindow window;
    CliDialogs dialogs([this](const QString& text) { m_output.problem(text); });
    NoRestart restart;
    SystemClock clock;
    CleanRun run(window, chosen, m_progress, dialogs, restart, clock, m_services.workStop());

    const bool registrySteps =
        std::any_of(steps.begin(), steps.end(), [](Step step) { return isRegistryStep(step); });
    if (registrySteps)
        RegistryCleaners::plugInto(run, m_services.registry(), m_progress, m_services.clipboard());
    LeftAloneStores& leftAlone = m_services.leftAloneStores();
    run.reportLeftAloneStores(leftAlone);
    FolderCleaners::plugInto(run, m_services.paths(), m_progress, leftAlone);
    if (!steps.contains(Step::PatternSweep))
        run.setCleaner(Step::PatternSweep, {});

    const bool urlSteps = steps.contains(Step::Cache) || steps.contains(Step::Cookies);
    std::unique_ptr<UrlCacheListing> urlCache;
    std::unique_ptr<UrlCacheCleaner> urlCleaner;
    if (urlSteps) {
        urlCache =
            std::make_unique<UrlCacheListing>(m_services.urlCache(), keepRule(request.keptCookies));
        urlCleaner = std::make_unique<UrlCacheCleaner>(
            m_services.urlCache(), m_progress,
            EventPump([] {}, EventPump::kDefaultIntervalMs, &m_services.workStop()));
        run.setCleaner(Step::Cache, [&] {
            urlCache->noteLeftAloneStores(Step::Cache, leftAlone);
            urlCleaner->DeleteCacheHistory(urlCache->everyAddress());
            urlCleaner->noteRecordsLeftAlone(&leftAlone);
        });
        run.setCleaner(Step::Cookies, [&] {
            urlCache->noteLeftAloneStores(Step::Cookies, leftAlone);
            urlCleaner->DeleteCookies(urlCache->cookiesWithKeptTicked());
            urlCleaner->noteRecordsLeftAlone(&leftAlone);
        });
    }

    QJsonArray categories;
    m_progress.setTotal(int(steps.size()));
    int started = 0;
    // The stores each category left alone: those noted while its cleaner ran.
    std::map<Step, QList<LeftAloneStores::Entry>> storesLeftAlone;
    std::optional<Step> current;
    qsizetype noted = 0;
    const auto endStep = [&] {
        if (current)
            storesLeftAlone[*current] = leftAlone.entries().mid(noted);
        noted = leftAlone.entries().size();
    };
    run.setStepStarted([&](Step step) {
        endStep();
        current = step;
        m_progress.setDone(started++);
        m_progress.setLabel(CategoryNames::of(step));
    });
    run.RunCleaners();
    endStep();
    m_progress.setDone(started);

    // A category that left a store alone, or could not do its work, is not counted as cleaned.
    int stepsNotDone = 0;
    for (const Step step : steps) {
        if (urlCache && (step == Step::Cache || step == Step::Cookies)) {
            const CategoryListing listing = urlCache->listing(step);
            categories.append(listingJson(listing));
            m_output.line(QStringLiteral("%1: %2 deleted (%3), %4 left alone")
                              .arg(CategoryNames::of(step))
                              .arg(listing.count(PreviewItem::State::WillGo))
                              .arg(CommandOutput::size(listing.bytesToGo()))
                              .arg(listing.count(PreviewItem::State::LeftAlone)));
            for (const PreviewItem& item : listing.items) {
                if (item.reason == UrlCacheListing::runningReason())
                    m_output.problem(item.what + QStringLiteral(": ") + item.reason);
            }
        } else if (const QString notDone = run.notCleaned(step); !notDone.isEmpty()) {
            categories.append(QJsonObject{{QStringLiteral("name"), CategoryNames::of(step)},
                                          {QStringLiteral("listed"), false},
                                          {QStringLiteral("cleaned"), false},
                                          {QStringLiteral("reason"), notDone}});
            m_output.line(CategoryNames::of(step) + QStringLiteral(": not cleaned"));
            m_output.problem(notDone);
        } else {
            const QList<LeftAloneStores::Entry>& stores = storesLeftAlone[step];
            QJsonArray left;
            for (const LeftAloneStores::Entry& store : stores)
                left.append(QJsonObject{{QStringLiteral("profile"), store.profileFolder},
                                        {QStringLiteral("store"), store.store},
                                        {QStringLiteral("reason"), store.reasonText()}});
            categories.append(QJsonObject{{QStringLiteral("name"), CategoryNames::of(step)},
                                          {QStringLiteral("listed"), false},
                                          {QStringLiteral("leftAlone"), double(stores.size())},
                                          {QStringLiteral("storesLeftAlone"), left}});
            m_output.line(CategoryNames::of(step) +
                          (stores.isEmpty() ? QStringLiteral(": cleaned")
                                            : QStringLiteral(": %1 left alone")
                                                  .arg(CommandOutput::counted(stores.size(),
                                                                              "store", "stores"))));
        }
        if (!storesLeftAlone[step].isEmpty() || !run.notCleaned(step).isEmpty())
            ++stepsNotDone;
    }
    QJsonObject document{{QStringLiteral("command"), QStringLiteral("clean")},
                         {QStringLiteral("preview"), false}};
    // The sweep's shred report.
    ShredOutcomes::finish(run.shredReport(), m_output, document);
    for (const LeftAloneStores::Entry& store : leftAlone.entries())
        m_output.problem(store.profileFolder + QStringLiteral(": ") + store.store +
                         QStringLiteral(" left alone: ") + store.reasonText());
    if (run.unreadableFolders() > 0)
        m_output.problem(CommandOutput::unreadableFolders(run.unreadableFolders(), "looked at"));
    if (steps.contains(Step::Clipboard) && !m_services.clipboard().lastError().isEmpty())
        m_output.problem(m_services.clipboard().lastError());
    const bool stopped = m_services.workStop().isRequested();
    if (stopped) {
        m_output.problem(QStringLiteral("stopped by a signal before the end"));
    } else {
        settings.setLastScan(CleanRun::stamp(clock.now()));
        store.SaveSettings();
    }
    document.insert(QStringLiteral("categories"), categories);
    document.insert(QStringLiteral("deletedFiles"), double(m_progress.deletedFiles()));
    document.insert(QStringLiteral("stopped"), stopped);
    const QString deleted =
        CommandOutput::counted(m_progress.deletedFiles(), "file or entry", "files and entries");
    if (stepsNotDone == 0)
        return m_output.finish(
            document,
            QStringLiteral("Cleaned %1: %2 deleted.")
                .arg(CommandOutput::counted(steps.size(), "category", "categories"), deleted));
    QString summary =
        QStringLiteral("Cleaned %1 of %2: %3 deleted")
            .arg(QString::number(steps.size() - stepsNotDone),
                 CommandOutput::counted(steps.size(), "category", "categories"), deleted);
    if (!leftAlone.isEmpty())
        summary += QStringLiteral("; %1 left alone")
                       .arg(CommandOutput::counted(leftAlone.entries().size(), "store", "stores"));
    return m_output.finish(document, summary + QLatin1Char('.'));
}
