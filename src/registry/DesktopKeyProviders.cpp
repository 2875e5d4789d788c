#include "registry/DesktopKeyProviders.h"

#include "desktop/GSettingsList.h"
#include "desktop/KConfigHistory.h"
#include "desktop/LineHistoryFile.h"
#include "platform/PlatformPaths.h"
#include "registry/ListKeyProvider.h"
#include "registry/RecentDocumentSources.h"
#include "registry/RememberedListSource.h"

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

std::unique_ptr<ListSource> remembered(std::unique_ptr<RememberedList> list) {
    return std::make_unique<RememberedListSource>(std::move(list));
}

// The commands run in GNOME Shell (Alt+F2), KRunner and Xfce's application finder; each file
// where the present version keeps it and where older ones did (KRunner before Plasma 5.20, the
// finder before Xfce 4.16).
std::unique_ptr<KeyProvider> runHistory(const PlatformPaths& paths) {
    std::vector<std::unique_ptr<ListSource>> sources;
    sources.push_back(remembered(std::make_unique<GSettingsList>(
        QStringLiteral("org.gnome.shell"), QStringLiteral("command-history"))));
    sources.push_back(remembered(std::make_unique<KConfigHistory>(
        KConfigHistory::krunner(paths.dataHome() + QStringLiteral("/krunnerstaterc")))));
    sources.push_back(remembered(std::make_unique<KConfigHistory>(
        KConfigHistory::krunner(paths.configHome() + QStringLiteral("/krunnerrc")))));
    sources.push_back(remembered(std::make_unique<LineHistoryFile>(
        paths.cacheHome() + QStringLiteral("/xfce4/appfinder/history"))));
    sources.push_back(remembered(std::make_unique<LineHistoryFile>(
        paths.cacheHome() + QStringLiteral("/xfce4/xfce4-appfinder/history"))));
    return std::make_unique<ListKeyProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER, kExplorer + QStringLiteral("\\RunMRU")},
        std::move(sources));
}

// The searches the file finders on Debian remember: KFind's names and folders, Nemo's file and
// content searches.
std::unique_ptr<KeyProvider> findHistory(const PlatformPaths& paths) {
    std::vector<std::unique_ptr<ListSource>> sources;
    sources.push_back(remembered(std::make_unique<KConfigHistory>(
        KConfigHistory::kfind(paths.configHome() + QStringLiteral("/kfindrc")))));
    sources.push_back(remembered(std::make_unique<GSettingsList>(
        QStringLiteral("org.nemo.search"), QStringLiteral("search-file-history"))));
    sources.push_back(remembered(std::make_unique<GSettingsList>(
        QStringLiteral("org.nemo.search"), QStringLiteral("search-content-history"))));
    return std::make_unique<ListKeyProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER,
                         kExplorer + QStringLiteral("\\Doc Find Spec MRU")},
        std::move(sources));
}

}  // namespace

DesktopKeyProviders::DesktopKeyProviders(const PlatformPaths& paths) {
    m_providers.push_back(recentDocuments(paths));
    m_providers.push_back(runHistory(paths));
    m_providers.push_back(findHistory(paths));
}

DesktopKeyProviders::~DesktopKeyProviders() = default;

std::vector<KeyProvider*> DesktopKeyProviders::all() const {
    std::vector<KeyProvider*> providers;
    for (const std::unique_ptr<KeyProvider>& provider : m_providers)
        providers.push_back(provider.get());
    return providers;
}
