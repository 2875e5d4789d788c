#pragma once

#include <memory>
#include <vector>

#include "registry/KeyProvider.h"

class HomePageBrowsers;
class HomePageWrites;
class LeftAloneStores;
class PlatformPaths;

// The keys of the current user's registry that stand for lists and settings the desktop keeps
// (recent documents, command histories, players' recent files, the browsers' typed addresses,
// form suggestions and home page), each served by its provider from the user's real files, for
// ProviderRegistryStore to mount.
class DesktopKeyProviders {
  public:
    // The browsers' stores that a change left as they were are noted in leftAlone, which must
    // outlive the providers.
    DesktopKeyProviders(const PlatformPaths& paths, LeftAloneStores& leftAlone);
    ~DesktopKeyProviders();

    std::vector<KeyProvider*> all() const;
    // What the browsers made of the start page written last through the registry.
    HomePageWrites& homePageWrites();

  private:
    std::unique_ptr<HomePageBrowsers> m_homePages;
    std::vector<std::unique_ptr<KeyProvider>> m_providers;
};
