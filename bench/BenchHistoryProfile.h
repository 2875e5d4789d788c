#pragma once

#include <QString>

// A Chromium profile with a long history for timing its cleaning: below world/config/chromium,
// a Default profile whose History (the schema Chromium 156 creates) holds `addresses` urls rows,
// one visit each with its context annotation, every fifth address typed, and whose Bookmarks
// file holds `bookmarks` of those addresses; beside it the omnibox shortcuts, the top sites and
// the visited-link table.
namespace BenchHistoryProfile {

bool create(const QString& world, int addresses = 100000, int bookmarks = 20000);

}  // namespace BenchHistoryProfile
