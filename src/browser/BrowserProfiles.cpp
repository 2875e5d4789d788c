#include "browser/BrowserProfiles.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "browser/BrowserFiles.h"
#include "browser/ChromiumUserData.h"
#include "browser/DefaultWebBrowser.h"
#include "browser/FirefoxProfileList.h"
#include "platform/PlatformPaths.h"

namespace {

// Browsers that keep Chromium's layout in a folder of their own under the config folder. Any
// other folder there with a "Local State" file is taken as one too (not in a Flatpak, where
// every Electron application keeps one).
const char* const kChromiumFolders[] = {
    "chromium",
    "google-chrome",
    "google-chrome-beta",
    "google-chrome-unstable",
    "BraveSoftware/Brave-Browser",
    "microsoft-edge",
    "microsoft-edge-beta",
    "microsoft-edge-dev",
    "vivaldi",
    "vivaldi-snapshot",
};

bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + '/');
}

// The folder's real path, so that two ways to one profile count once.
QString realPath(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (!real.isEmpty())
        return real;
    // A profile known only by its cache: its user-data folder exists.
    const QFileInfo info(folder);
    return QFileInfo(info.path()).canonicalFilePath() + '/' + info.fileName();
}

}  // namespace

BrowserProfiles::BrowserProfiles(const QProcessEnvironment& environment)
    : m_environment(environment) {
    const PlatformPaths paths(environment);
    m_home = QDir::cleanPath(paths.homeFolder());
    m_configHome = QDir::cleanPath(paths.configHome());
    m_cacheHome = QDir::cleanPath(paths.cacheHome());
    const QString chrome = environment.value("CHROME_CONFIG_HOME");
    if (QDir::isAbsolutePath(chrome))
        m_chromeConfigHome = QDir::cleanPath(chrome);
}

void BrowserProfiles::Found::add(const QList<BrowserProfile>& more) {
    for (const BrowserProfile& profile : more) {
        const QString real = realPath(profile.folder);
        if (!realFolders.contains(real)) {
            realFolders.insert(real);
            profiles.append(profile);
        }
    }
}

QList<BrowserProfile> BrowserProfiles::find() const {
    Found found;
    addNative(found);
    addSnap(found);
    addFlatpak(found);
    return found.profiles;
}

QList<BrowserProfile> BrowserProfiles::findDefaultFirst() const {
    QList<BrowserProfile> profiles = find();
    const DefaultWebBrowser browser(m_environment);
    auto rank = [&browser](const BrowserProfile& profile) {
        if (!profile.isDefault)
            return 2;
        return browser.owns(profile) ? 0 : 1;
    };
    std::stable_sort(
        profiles.begin(), profiles.end(),
        [&rank](const BrowserProfile& a, const BrowserProfile& b) { return rank(a) < rank(b); });
    return profiles;
}

void BrowserProfiles::addChromium(Found& found, BrowserInstall install,
                                  const QString& userDataFolder, const QString& configRoot,
                                  const QString& cacheHome) {
    if (userDataFolder.isEmpty() || !QFileInfo(userDataFolder).isDir() ||
        !BrowserFiles::isRegularFile(userDataFolder + "/Local State"))
        return;
    const QString cacheRoot = isInside(userDataFolder, configRoot)
                                  ? cacheHome + userDataFolder.mid(configRoot.size())
                                  : userDataFolder;
    found.add(ChromiumUserData(userDataFolder, cacheRoot, install).profiles());
}

void BrowserProfiles::addNative(Found& found) const {
    const BrowserInstall native = BrowserInstall::Native;
    for (const QString& base : {m_configHome, m_chromeConfigHome}) {
        if (base.isEmpty())
            continue;
        for (const char* name : kChromiumFolders)
            addChromium(found, native, base + '/' + QString::fromLatin1(name), m_configHome,
                        m_cacheHome);
    }
    for (const QString& name : BrowserFiles::folderNames(m_configHome))
        addChromium(found, native, m_configHome + '/' + name, m_configHome, m_cacheHome);
    for (const QString& root : {m_home + "/.mozilla/firefox", m_configHome + "/mozilla/firefox"})
        found.add(FirefoxProfileList(root, m_cacheHome, native).profiles());
}

void BrowserProfiles::addSnap(Found& found) const {
    // The Chromium and Firefox snaps keep their profiles in the folder shared by all revisions,
    // with their caches in its .cache.
    const BrowserInstall snap = BrowserInstall::Snap;
    const QString chromium = BrowserFiles::folderWithin(m_home, "snap/chromium/common");
    if (!chromium.isEmpty())
        addChromium(found, snap, BrowserFiles::folderWithin(chromium, "chromium"), chromium,
                    chromium + "/.cache");
    const QString firefox = BrowserFiles::folderWithin(m_home, "snap/firefox/common");
    if (!firefox.isEmpty())
        found.add(FirefoxProfileList(BrowserFiles::folderWithin(firefox, ".mozilla/firefox"),
                                     firefox + "/.cache", snap)
                      .profiles());
    // Brave keeps a copy per revision; "current" is a link to one of them and is not followed.
    const QString brave = BrowserFiles::folderWithin(m_home, "snap/brave");
    for (const QString& revision : BrowserFiles::folderNames(brave)) {
        const QString home = brave + '/' + revision;
        addChromium(found, snap,
                    BrowserFiles::folderWithin(home, ".config/BraveSoftware/Brave-Browser"),
                    home + "/.config", home + "/.cache");
    }
}

void BrowserProfiles::addFlatpak(Found& found) const {
    // Each application has its own home under ~/.var/app/<app-id>, with XDG_CONFIG_HOME at
    // config and XDG_CACHE_HOME at cache.
    const BrowserInstall flatpak = BrowserInstall::Flatpak;
    const QString apps = BrowserFiles::folderWithin(m_home, ".var/app");
    for (const QString& id : BrowserFiles::folderNames(apps)) {
        const QString app = apps + '/' + id;
        for (const char* name : kChromiumFolders)
            addChromium(found, flatpak,
                        BrowserFiles::folderWithin(app, "config/" + QString::fromLatin1(name)),
                        app + "/config", app + "/cache");
        for (const char* root : {".mozilla/firefox", "config/mozilla/firefox"})
            found.add(FirefoxProfileList(BrowserFiles::folderWithin(app, QString::fromLatin1(root)),
                                         app + "/cache", flatpak)
                          .profiles());
    }
}
