#pragma once

#include <QString>

// A Chromium profile of a heavy user for timing the browser categories: a world folder with
// home, config and cache below it, whose Default profile holds `entries` cache entries and
// cookies of `hosts` sites (two per site).
namespace BenchBrowserProfile {

bool create(const QString& world, int entries = 20000, int hosts = 2000);

}  // namespace BenchBrowserProfile
