#pragma once

#include <span>

// The trace categories of a clean run, in the order they run, with the check box that selects
// each one. The last step has no box: it always runs.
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
    const char* checkBox;  // nullptr: runs on every clean
};

std::span<const Category> inRunOrder();

// The boxes that "Select All" on the browser panel ticks.
std::span<const char* const> browserBoxes();

}  // namespace CleanCategories
