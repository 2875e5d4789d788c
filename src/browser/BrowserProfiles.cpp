#include "browser/BrowserProfiles.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "browser/BrowserFiles.h"
#include "browser/ChromiumUserData.h"
#include "browser/DefaultWebBrowser.h"
#include "browser/FirefoxProfileList.h"
#include "browser/ProfileFolderRule.h"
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
            discovery.profiles.append(profile);
        }
    }
}

void BrowserProfiles::Found::add(const BrowserRecordLeftAlone& record) {
    // Two ways to one folder name it once.
    const auto sameFile = [real = realPath(record.folder), &record](const auto& other) {
        return other.file == record.file && realPath(other.folder) == real;
    };
    const QList<BrowserRecordLeftAlone>& records = discovery.recordsLeftAlone;
    if (std::none_of(records.begin(), records.end(), sameFile))
        discovery.recordsLeftAlone.append(record);
}

BrowserProfiles::Discovery BrowserProfiles::discover() const {
    Found found;
    addNative(found);
    addSnap(found);
    addFlatpak(found);
    return found.discovery;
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
                                  const QString& cacheHome, const QString& bound) const {
    // Whatever stands in the place of "Local State" makes the folder Chromium's: a link or a
    // folder there must not hide the profiles in silence.
    const QFileInfo localState(userDataFolder + "/Local State");
    if (userDataFolder.isEmpty() || !QFileInfo(userDataFolder).isDir() ||
        !(localState.exists() || localState.isSymLink()))
        return;
    const QString cacheRoot = isInside(userDataFolder, configRoot)
                                  ? cacheHome + userDataFolder.mid(configRoot.size())
                                  : userDataFolder;
    const ChromiumUserData userData(userDataFolder, cacheRoot, install,
                                    ProfileFolderRule(m_home, bound));
    found.add(userData.profiles());
    if (const QString why = userData.localStateLeftAlone(); !why.isEmpty())
        found.add(BrowserRecordLeftAlone{userDataFolder, QStringLiteral("Local State"), why});
}

void BrowserProfiles::addFirefox(Found& found, BrowserInstall install, const QString& root,
                                 const QString& cacheHome, const QString& bound) const {
    found.add(
        FirefoxProfileList(root, cacheHome, install, ProfileFolderRule(m_home, bound)).profiles());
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
        addFirefox(found, native, root, m_cacheHome);
}

void BrowserProfiles::addSnap(Found& found) const {
    // The Chromium and Firefox snaps keep their profiles in the folder shared by all revisions,
    // with their caches in its .cache. Each snap may write ~/snap/<name> only.
    const BrowserInstall snap = BrowserInstall::Snap;
    const QString chromium = BrowserFiles::folderWithin(m_home, "snap/chromium/common");
    if (!chromium.isEmpty())
        addChromium(found, snap, BrowserFiles::folderWithin(chromium, "chromium"), chromium,
                    chromium + "/.cache", m_home + "/snap/chromium");
    const QString firefox = BrowserFiles::folderWithin(m_home, "snap/firefox/common");
    if (!firefox.isEmpty())
        addFirefox(found, snap, BrowserFiles::folderWithin(firefox, ".mozilla/firefox"),
                   firefox + "/.cache", m_home + "/snap/firefox");
    // Brave keeps a copy per revision; "current" is a link to one of them and is not followed.
    const QString brave = BrowserFiles::folderWithin(m_home, "snap/brave");
    for (const QString& revision : BrowserFiles::folderNames(brave)) {
        const QString home = brave + '/' + revision;
        addChromium(found, snap,
                    BrowserFiles::folderWithin(home, ".config/BraveSoftware/Brave-Browser"),
                    home + "/.config", home + "/.cache", brave);
    }
}

void BrowserProfiles::addFlatpak(Found& found) const {
    // Each application has its own home under ~/.var/app/<app-id>, with XDG_CONFIG_HOME at
    // config and XDG_CACHE_HOME at cache, and may write only there.
    const BrowserInstall flatpak = BrowserInstall::Flatpak;
    const QString apps = BrowserFiles::folderWithin(m_home, ".var/app");
    for (const QString& id : BrowserFiles::folderNames(apps)) {
        const QString app = apps + '/' + id;
        for (const char* name : kChromiumFolders)
            addChromium(found, flatpak,
                        BrowserFiles::folderWithin(app, "config/" + QString::fromLatin1(name)),
                        app + "/config", app + "/cache", app);
        for (const char* root : {".mozilla/firefox", "config/mozilla/firefox"})
            addFirefox(found, flatpak, BrowserFiles::folderWithin(app, QString::fromLatin1(root)),
                       app + "/cache", app);
    }
}
