#include "registry/DesktopKeyProviders.h"

#include "platform/PlatformPaths.h"
#include "registry/ListKeyProvider.h"
#include "registry/RecentDocumentSources.h"

namespace {

const QString kExplorer = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer");

std::unique_ptr<KeyProvider> recentDocuments(const PlatformPaths& paths) {
    std::vector<std::unique_ptr<ListSource>> sources;
    sources.push_back(std::make_unique<GtkRecentSource>(paths.dataHome()));
    sources.push_back(std::make_unique<KdeRecentSource>(paths.dataHome()));
    return std::make_unique<ListKeyProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER, kExplorer + QStringLiteral("\\RecentDocs")},
        std::move(sources));
}

}  // namespace

DesktopKeyProviders::DesktopKeyProviders(const PlatformPaths& paths) {
    m_providers.push_back(recentDocuments(paths));
}

DesktopKeyProviders::~DesktopKeyProviders() = default;

std::vector<KeyProvider*> DesktopKeyProviders::all() const {
    std::vector<KeyProvider*> providers;
    for (const std::unique_ptr<KeyProvider>& provider : m_providers)
        providers.push_back(provider.get());
    return providers;
}
