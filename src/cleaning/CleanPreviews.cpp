#include "cleaning/CleanPreviews.h"

#include "browser/BrowserTraces.h"
#include "cleaning/BrowserTracePreview.h"
#include "cleaning/ClipboardPreview.h"
#include "cleaning/FolderCleaners.h"
#include "cleaning/RegistryCleaners.h"
#include "cleaning/RegistryListPreview.h"
#include "cleaning/SweepPreview.h"
#include "cleaning/TrashPreview.h"
#include "cleaning/UrlCacheListing.h"
#include "platform/Drives.h"
#include "platform/PlatformPaths.h"
#include "shredding/PatternFile.h"

using Step = CleanCategories::Step;

CleanPreviews::CleanPreviews(RegistryStore& registry, UrlCacheListing& urlCache,
                             const PlatformPaths& paths, WorkStop& stop,
                             bool reachesDesktopClipboard, std::function<void()> letEventsThrough) {
    for (const RegistryCleaners::Cleaner& row : RegistryCleaners::table())
        m_previews[row.step] = std::make_unique<RegistryListPreview>(row, registry);
    m_previews[Step::Clipboard] = std::make_unique<ClipboardPreview>(reachesDesktopClipboard);
    m_previews[Step::Cache] = std::make_unique<UrlCachePreview>(urlCache, Step::Cache);
    m_previews[Step::Cookies] = std::make_unique<UrlCachePreview>(urlCache, Step::Cookies);
    m_previews[Step::RecycleBin] =
        std::make_unique<TrashPreview>(FolderCleaners::trashCansOf(paths));
    m_previews[Step::PatternSweep] = std::make_unique<SweepPreview>(
        [paths] { return Drives(paths.environment()).roots(); },
        [paths] {
            return PatternFile::inProgramFolder(paths).readPatterns().value_or(QStringList());
        },
        stop, std::move(letEventsThrough));
    // The browser categories reach the browsers' stores through the registry and the history
    // cleaner; their listings read the same stores directly.
    const BrowserTraces browsers = BrowserTraces::ofUser(paths.environment());
    for (const Step step : {Step::AutoComplete, Step::TypedUrls, Step::VisitedHistory})
        m_previews[step] =
            std::make_unique<BrowserTracePreview>(browsers, step, paths.homeFolder());
}

CleanPreviews::~CleanPreviews() = default;

CategoryPreview& CleanPreviews::of(CleanCategories::Step step) {
    std::unique_ptr<CategoryPreview>& preview = m_previews[step];
    if (!preview)
        preview = std::make_unique<UnlistedCategory>(step);
    return *preview;
}
