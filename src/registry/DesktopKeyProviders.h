#pragma once

#include <memory>
#include <vector>

#include "registry/KeyProvider.h"

class PlatformPaths;

// The keys of the current user's registry that stand for lists the desktop keeps (recent
// documents, command histories, players' recent files), each served by its provider from the
// user's real files, for ProviderRegistryStore to mount.
class DesktopKeyProviders {
  public:
    explicit DesktopKeyProviders(const PlatformPaths& paths);
    ~DesktopKeyProviders();

    std::vector<KeyProvider*> all() const;

  private:
    std::vector<std::unique_ptr<KeyProvider>> m_providers;
};
