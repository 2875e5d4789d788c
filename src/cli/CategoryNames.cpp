#include "cli/CategoryNames.h"

namespace CategoryNames {
namespace {

using Step = CleanCategories::Step;

struct Name {
    Step step;
    const char* name;
};

// Changing a name breaks the scripts of users: names are added, never changed.
constexpr Name kNames[] = {
    {Step::AutoComplete, "auto-complete"},
    {Step::Cache, "cache"},
    {Step::Cookies, "cookies"},
    {Step::TypedUrls, "typed-urls"},
    {Step::VisitedHistory, "visited-history"},
    {Step::Clipboard, "clipboard"},
    {Step::RecentDocuments, "recent-documents"},
    {Step::RunHistory, "run-history"},
    {Step::RecycleBin, "trash"},
    {Step::FindHistory, "find-history"},
    {Step::MediaPlayerRecentFiles, "media-player-recent-files"},
    {Step::MediaPlayerPlaylist, "media-player-playlist"},
    {Step::DisableMediaPlayerRecentFiles, "disable-media-player-recent-files"},
    {Step::DisableMediaPlayerUserIdentifier, "disable-media-player-user-identifier"},
    {Step::KazaaRecentFiles, "kazaa-recent-files"},
    {Step::KazaaSearches, "kazaa-searches"},
    {Step::PatternSweep, "pattern-sweep"},
};

}  // namespace

QString of(CleanCategories::Step step) {
    for (const Name& name : kNames) {
        if (name.step == step)
            return QString::fromLatin1(name.name);
    }
    return QString();
}

std::optional<CleanCategories::Step> step(const QString& name) {
    for (const Name& known : kNames) {
        if (name == QLatin1String(known.name))
            return known.step;
    }
    return std::nullopt;
}

QStringList ofCheckBoxes() {
    QStringList names;
    for (const CleanCategories::Category& category : CleanCategories::inRunOrder()) {
        if (category.box)
            names << of(category.step);
    }
    return names;
}

}  // namespace CategoryNames
