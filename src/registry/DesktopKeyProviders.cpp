#include "registry/DesktopKeyProviders.h"

#include "browser/BrowserProfiles.h"
#include "browser/HomePageBrowsers.h"
#include "desktop/GSettingsList.h"
#include "desktop/KConfigHistory.h"
#include "desktop/LineHistoryFile.h"
#include "platform/PlatformPaths.h"
#include "registry/BrowserKeyProviders.h"
#include "registry/ListKeyProvider.h"
#include "registry/PlayerListSources.h"
#include "registry/RecentDocumentSources.h"
#include "registry/RememberedListSource.h"
#include "registry/StartPageProvider.h"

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
        KConfigHistory::krunner(paths.dataHome(), QStringLiteral("krunnerstaterc")))));
    sources.push_back(remembered(std::make_unique<KConfigHistory>(
        KConfigHistory::krunner(paths.configHome(), QStringLiteral("krunnerrc")))));
    sources.push_back(remembered(std::make_unique<LineHistoryFile>(
        paths.cacheHome(), QStringLiteral("xfce4/appfinder/history"))));
    sources.push_back(remembered(std::make_unique<LineHistoryFile>(
        paths.cacheHome(), QStringLiteral("xfce4/xfce4-appfinder/history"))));
    return std::make_unique<ListKeyProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER, kExplorer + QStringLiteral("\\RunMRU")},
        std::move(sources));
}

// The searches the file finders on Debian remember: KFind's names and folders, Nemo's file and
// content searches.
std::unique_ptr<KeyProvider> findHistory(const PlatformPaths& paths) {
    std::vector<std::unique_ptr<ListSource>> sources;
    sources.push_back(remembered(std::make_unique<KConfigHistory>(
        KConfigHistory::kfind(paths.configHome(), QStringLiteral("kfindrc")))));
    sources.push_back(remembered(std::make_unique<GSettingsList>(
        QStringLiteral("org.nemo.search"), QStringLiteral("search-file-history"))));
    sources.push_back(remembered(std::make_unique<GSettingsList>(
        QStringLiteral("org.nemo.search"), QStringLiteral("search-content-history"))));
    return std::make_unique<ListKeyProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER,
                         kExplorer + QStringLiteral("\\Doc Find Spec MRU")},
        std::move(sources));
}

const QString kPlayer = QStringLiteral("Software\\Microsoft\\MediaPlayer\\Player");

// The GNOME players record what they play in GTK's recent-document list.
bool playedByGnomePlayer(const RecentBookmarks::Bookmark& bookmark) {
    for (const QString& application : bookmark.applications) {
        for (const char* player : {"totem", "celluloid", "gnome-mpv"}) {
            if (application.compare(QLatin1String(player), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// The recent lists of the players: the files played, or the network addresses opened.
// SMPlayer keeps the files it played, and the addresses opened with "Open URL" apart too.
enum class Played { Files, Addresses };

std::unique_ptr<KeyProvider> playerList(const PlatformPaths& paths, const QString& keyName,
                                        Played played) {
    const QString config = paths.configHome();
    const PlayerEntries::Filter kind =
        played == Played::Files ? PlayerEntries::files() : PlayerEntries::addresses();
    const QList<QByteArray> smplayerKeys = played == Played::Files
                                               ? QList<QByteArray>{"recents"}
                                               : QList<QByteArray>{"recents", "urls"};
    std::vector<std::unique_ptr<ListSource>> sources;
    sources.push_back(
        std::make_unique<QtIniListSource>(config, QStringLiteral("vlc/vlc-qt-interface.conf"),
                                          "RecentsMRL", QList<QByteArray>{"list"}, "times", kind));
    sources.push_back(
        std::make_unique<QtIniListSource>(config, QStringLiteral("smplayer/smplayer.ini"),
                                          "history", smplayerKeys, QByteArray(), kind));
    sources.push_back(std::make_unique<WatchLaterSource>(paths.stateHome(),
                                                         QStringLiteral("mpv/watch_later"), kind));
    sources.push_back(
        std::make_unique<WatchLaterSource>(config, QStringLiteral("mpv/watch_later"), kind));
    sources.push_back(std::make_unique<GtkRecentSource>(
        paths.dataHome(), [kind](const RecentBookmarks::Bookmark& bookmark) {
            return playedByGnomePlayer(bookmark) && kind(bookmark.href);
        }));
    return std::make_unique<ListKeyProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER, kPlayer + '\\' + keyName},
        std::move(sources));
}

std::unique_ptr<KeyProvider> typedAddresses(const PlatformPaths& paths,
                                            LeftAloneStores& leftAlone) {
    std::vector<std::unique_ptr<ListSource>> sources;
    sources.push_back(std::make_unique<TypedAddressSource>(
        BrowserTraces::ofUser(paths.environment()), leftAlone));
    return std::make_unique<ListKeyProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER,
                         QStringLiteral("Software\\Microsoft\\Internet Explorer\\TypedURLs")},
        std::move(sources));
}

}  // namespace

DesktopKeyProviders::DesktopKeyProviders(const PlatformPaths& paths, LeftAloneStores& leftAlone)
    : m_homePages(std::make_unique<HomePageBrowsers>([environment = paths.environment()] {
          return BrowserProfiles(environment).findDefaultFirst();
      })) {
    m_providers.push_back(recentDocuments(paths));
    m_providers.push_back(runHistory(paths));
    m_providers.push_back(findHistory(paths));
    m_providers.push_back(playerList(paths, QStringLiteral("RecentFileList"), Played::Files));
    m_providers.push_back(playerList(paths, QStringLiteral("RecentURLList"), Played::Addresses));
    m_providers.push_back(std::make_unique<PlayerSettingsProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER,
                         QStringLiteral("Software\\Microsoft\\MediaPlayer")},
        paths.configHome()));
    m_providers.push_back(std::make_unique<StartPageProvider>(
        KeyProvider::Key{Registry::HKEY_CURRENT_USER,
                         QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main")},
        *m_homePages));
    m_providers.push_back(typedAddresses(paths, leftAlone));
    m_providers.push_back(std::make_unique<FormSuggestionsProvider>(
        BrowserTraces::ofUser(paths.environment()), leftAlone));
}

DesktopKeyProviders::~DesktopKeyProviders() = default;

HomePageWrites& DesktopKeyProviders::homePageWrites() {
    return *m_homePages;
}

std::vector<KeyProvider*> DesktopKeyProviders::all() const {
    std::vector<KeyProvider*> providers;
    for (const std::unique_ptr<KeyProvider>& provider : m_providers)
        providers.push_back(provider.get());
    return providers;
}
