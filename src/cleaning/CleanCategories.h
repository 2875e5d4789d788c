#pragma once

#include <optional>
#include <span>

#include "settings/Options.h"

// The trace categories of a clean run, in the order they run, with the setting that selects
// each one. The last step has none: it always runs.
namespace CleanCategories {

enum class Step {
    AutoComplete = 1,
    Cache,
    Cookies,
    TypedUrls,
    VisitedHistory,
    Clipboard,
    RecentDocuments,
    RunHistory,
    RecycleBin,
    FindHistory,
    MediaPlayerRecentFiles,
    MediaPlayerPlaylist,
    DisableMediaPlayerRecentFiles,
    DisableMediaPlayerUserIdentifier,
    KazaaRecentFiles,
    KazaaSearches,
    PatternSweep,
};

struct Category {
    Step step;
    std::optional<Options::Box> box;  // none: runs on every clean
};

std::span<const Category> inRunOrder();

// The boxes that "Select All" on the browser panel ticks.
std::span<const Options::Box> browserBoxes();

}  // namespace CleanCategories
