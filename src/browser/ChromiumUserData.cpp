#include "browser/ChromiumUserData.h"

#include <sys/stat.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "browser/BrowserFiles.h"

namespace {

// A Local State of many profiles stays far below this; a larger file is not Chromium's.
constexpr qint64 kLocalStateLimit = 64 << 20;

bool isProfileName(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

}  // namespace

ChromiumUserData::ChromiumUserData(QString folder, QString cacheRoot, BrowserInstall install,
                                   ProfileFolderRule rule)
    : m_folder(std::move(folder)),
      m_cacheRoot(std::move(cacheRoot)),
      m_install(install),
      m_rule(std::move(rule)) {}

QString ChromiumUserData::localStateLeftAlone() const {
    struct stat info {};
    if (::lstat(QFile::encodeName(m_folder + "/Local State").constData(), &info) != 0 ||
        S_ISREG(info.st_mode))
        return QString();
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link, which Dorvane does not follow");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder, not the browser's file");
    return QStringLiteral("it is not a regular file");
}

ChromiumUserData::Listed ChromiumUserData::readLocalState() const {
    Listed listed;
    QFile file;
    if (!BrowserFiles::openForReading(m_folder + "/Local State", file))
        return listed;
    const QJsonObject profile =
        QJsonDocument::fromJson(file.read(kLocalStateLimit)).object().value("profile").toObject();
    for (const QString& name : profile.value("info_cache").toObject().keys()) {
        if (isProfileName(name) && m_rule.isProfile(BrowserKind::Chromium, m_folder + '/' + name))
            listed.names.append(name);
    }
    listed.lastUsed = profile.value("last_used").toString();
    return listed;
}

QList<BrowserProfile> ChromiumUserData::profiles() const {
    const Listed listed = readLocalState();
    QStringList names = listed.names;
    QStringList candidates = BrowserFiles::folderNames(m_folder);
    for (const QString& name : BrowserFiles::folderNames(m_cacheRoot)) {
        if (!candidates.contains(name))
            candidates.append(name);
    }
    for (const QString& name : candidates) {
        if (names.contains(name))
            continue;
        const BrowserProfile candidate = profile(name);
        const bool holdsStores =
            !candidate.cacheFolders.isEmpty() || !candidate.cookieDatabases.isEmpty();
        const ProfileFolderRule::Verdict verdict =
            m_rule.judge(BrowserKind::Chromium, candidate.folder);
        const bool cacheOnly = verdict == ProfileFolderRule::Verdict::Missing && holdsStores;
        if (cacheOnly || (verdict == ProfileFolderRule::Verdict::Profile &&
                          (holdsStores || listed.names.isEmpty())))
            names.append(name);
    }
    names.sort();
    const QString lastUsed = listed.names.contains(listed.lastUsed) ? listed.lastUsed : "Default";
    QList<BrowserProfile> found;
    for (const QString& name : names) {
        BrowserProfile one = profile(name);
        one.isDefault = name == lastUsed;
        found.append(one);
    }
    return found;
}

BrowserProfile ChromiumUserData::profile(const QString& name) const {
    BrowserProfile profile;
    profile.kind = BrowserKind::Chromium;
    profile.install = m_install;
    profile.lockFolder = m_folder;
    profile.folder = m_folder + '/' + name;
    // A package whose caches sit in an unusual place may still keep them in the profile itself.
    for (const QString& root : {m_cacheRoot, m_folder}) {
        const QString cache = BrowserFiles::folderWithin(root, name + "/Cache/Cache_Data");
        if (!cache.isEmpty() && !profile.cacheFolders.contains(cache))
            profile.cacheFolders.append(cache);
    }
    // Newer builds may keep the database in a Network subfolder.
    for (const QString& subfolder : {name + "/Network", name}) {
        const QString folder = BrowserFiles::folderWithin(m_folder, subfolder);
        if (!folder.isEmpty() &&
            BrowserFiles::presence(folder + "/Cookies") != StoreOutcome::Absent)
            profile.cookieDatabases.append(folder + "/Cookies");
    }
    return profile;
}
