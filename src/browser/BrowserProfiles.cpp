#include "browser/BrowserProfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "browser/BrowserFiles.h"
#include "platform/PlatformPaths.h"

namespace {

// Browsers that keep Chromium's layout in a folder of their own under the config folder. Any
// other folder there with a "Local State" file is taken as one too.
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

// A section of profiles.ini as key -> value (keys without regard to case).
using IniSection = QHash<QString, QString>;

QList<IniSection> readProfileSections(const QString& file) {
    QList<IniSection> sections;
    QFile ini;
    if (!BrowserFiles::openForReading(file, ini))
        return sections;
    bool inProfile = false;
    const QList<QByteArray> lines = ini.read(1 << 20).split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            inProfile = line.mid(1, line.size() - 2).startsWith("Profile", Qt::CaseInsensitive);
            if (inProfile)
                sections.append(IniSection());
        } else if (inProfile && line.contains('=')) {
            const qsizetype equals = line.indexOf('=');
            sections.last().insert(line.left(equals).trimmed().toLower(),
                                   line.mid(equals + 1).trimmed());
        }
    }
    return sections;
}

bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + '/');
}

}  // namespace

BrowserProfiles::BrowserProfiles(const QProcessEnvironment& environment) {
    const PlatformPaths paths(environment);
    m_home = QDir::cleanPath(paths.homeFolder());
    m_configHome = QDir::cleanPath(paths.configHome());
    m_cacheHome = QDir::cleanPath(paths.cacheHome());
    const QString chrome = environment.value("CHROME_CONFIG_HOME");
    if (QDir::isAbsolutePath(chrome))
        m_chromeConfigHome = QDir::cleanPath(chrome);
}

QList<BrowserProfile> BrowserProfiles::find() const {
    QList<BrowserProfile> profiles;
    for (const QString& folder : chromiumUserDataFolders())
        addChromium(folder, profiles);
    QSet<QString> firefoxFolders;
    for (const QString& root : {m_home + "/.mozilla/firefox", m_configHome + "/mozilla/firefox"}) {
        QList<BrowserProfile> found;
        addFirefox(root, found);
        for (const BrowserProfile& profile : found) {
            if (!firefoxFolders.contains(profile.lockFolder)) {
                firefoxFolders.insert(profile.lockFolder);
                profiles.append(profile);
            }
        }
    }
    return profiles;
}

QStringList BrowserProfiles::chromiumUserDataFolders() const {
    QStringList folders;
    auto add = [&folders](const QString& folder) {
        if (!folders.contains(folder) && QFileInfo(folder).isDir() &&
            BrowserFiles::isRegularFile(folder + "/Local State"))
            folders.append(folder);
    };
    for (const QString& base : {m_configHome, m_chromeConfigHome}) {
        if (base.isEmpty())
            continue;
        for (const char* name : kChromiumFolders)
            add(base + '/' + QString::fromLatin1(name));
    }
    for (const QString& name : BrowserFiles::folderNames(m_configHome))
        add(m_configHome + '/' + name);
    return folders;
}

void BrowserProfiles::addChromium(const QString& userDataFolder,
                                  QList<BrowserProfile>& profiles) const {
    // A user-data folder under the config folder keeps its caches at the same place under the
    // cache folder; one elsewhere keeps them inside itself.
    const QString cacheRoot = isInside(userDataFolder, m_configHome)
                                  ? m_cacheHome + userDataFolder.mid(m_configHome.size())
                                  : userDataFolder;
    QStringList names = BrowserFiles::folderNames(userDataFolder);
    for (const QString& name : BrowserFiles::folderNames(cacheRoot)) {
        if (!names.contains(name))
            names.append(name);
    }
    for (const QString& name : names) {
        BrowserProfile profile;
        profile.kind = BrowserKind::Chromium;
        profile.lockFolder = userDataFolder;
        profile.folder = userDataFolder + '/' + name;
        const QString cache = BrowserFiles::folderWithin(cacheRoot, name + "/Cache/Cache_Data");
        if (!cache.isEmpty())
            profile.cacheFolders.append(cache);
        // Newer builds may keep the database in a Network subfolder.
        for (const QString& subfolder : {name + "/Network", name}) {
            const QString folder = BrowserFiles::folderWithin(userDataFolder, subfolder);
            if (!folder.isEmpty() && BrowserFiles::isRegularFile(folder + "/Cookies"))
                profile.cookieDatabases.append(folder + "/Cookies");
        }
        if (!profile.cacheFolders.isEmpty() || !profile.cookieDatabases.isEmpty())
            profiles.append(profile);
    }
}

void BrowserProfiles::addFirefox(const QString& root, QList<BrowserProfile>& profiles) const {
    if (!QFileInfo(root).isDir())
        return;
    for (const IniSection& section : readProfileSections(root + "/profiles.ini")) {
        const QString path = section.value("path");
        const QString relativeFlag = section.value("isrelative");
        const bool relative =
            relativeFlag == "1" || (relativeFlag.isEmpty() && !QDir::isAbsolutePath(path));
        if (path.isEmpty() || (relative && QDir::isAbsolutePath(path)) ||
            (!relative && !QDir::isAbsolutePath(path)))
            continue;
        BrowserProfile profile;
        profile.kind = BrowserKind::Firefox;
        profile.lockFolder =
            relative ? BrowserFiles::folderWithin(root, path) : QDir::cleanPath(path);
        if (profile.lockFolder.isEmpty() || !BrowserFiles::isRealFolder(profile.lockFolder))
            continue;
        profile.folder = profile.lockFolder;
        QStringList caches;
        if (relative)
            caches << BrowserFiles::folderWithin(m_cacheHome,
                                                 "mozilla/firefox/" + path + "/cache2/entries");
        caches << BrowserFiles::folderWithin(profile.lockFolder, "cache2/entries");
        for (const QString& cache : caches) {
            if (!cache.isEmpty() && !profile.cacheFolders.contains(cache))
                profile.cacheFolders.append(cache);
        }
        const QString cookies = profile.lockFolder + "/cookies.sqlite";
        if (BrowserFiles::isRegularFile(cookies))
            profile.cookieDatabases.append(cookies);
        profiles.append(profile);
    }
}
