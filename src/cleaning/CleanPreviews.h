#pragma once

#include <functional>
#include <map>
#include <memory>

#include "cleaning/CleanPreview.h"

class PlatformPaths;
class RegistryStore;
class UrlCacheListing;
class WorkStop;

// The preview of every category of a clean run, over the services its cleaners use; the
// browsers' typed addresses, visited history and form data over the profiles found in the
// environment of paths. The window lets its events through the long listings by
// letEventsThrough (see SweepPreview).
class CleanPreviews {
  public:
    CleanPreviews(RegistryStore& registry, UrlCacheListing& urlCache, const PlatformPaths& paths,
                  WorkStop& stop, bool reachesDesktopClipboard,
                  std::function<void()> letEventsThrough = {});
    ~CleanPreviews();

    CategoryPreview& of(CleanCategories::Step step);

  private:
    std::map<CleanCategories::Step, std::unique_ptr<CategoryPreview>> m_previews;
};
