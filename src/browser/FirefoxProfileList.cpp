#include "browser/FirefoxProfileList.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "browser/BrowserFiles.h"
#include "browser/IniSections.h"

namespace {

constexpr qint64 kIniLimit = 1 << 20;

QList<IniSection> readSections(const QString& file) {
    QFile ini;
    if (!BrowserFiles::openForReading(file, ini))
        return {};
    return IniSections::parse(ini.read(kIniLimit));
}

}  // namespace

FirefoxProfileList::FirefoxProfileList(QString root, QString cacheHome, BrowserInstall install,
                                       ProfileFolderRule rule)
    : m_root(std::move(root)),
      m_cacheHome(std::move(cacheHome)),
      m_install(install),
      m_rule(std::move(rule)) {}

QList<BrowserProfile> FirefoxProfileList::profiles() const {
    QList<BrowserProfile> found;
    if (m_root.isEmpty() || !QFileInfo(m_root).isDir())
        return found;
    const QList<IniSection> sections = readSections(m_root + "/profiles.ini");
    QSet<QString> installDefaults;
    for (const IniSection& section : sections + readSections(m_root + "/installs.ini")) {
        if (!section.name.startsWith("Profile", Qt::CaseInsensitive) &&
            !section.value("Default").isEmpty())
            installDefaults.insert(section.value("Default"));
    }
    QList<bool> markedDefault;
    for (const IniSection& section : sections) {
        if (!section.name.startsWith("Profile", Qt::CaseInsensitive))
            continue;
        const QString path = section.value("Path");
        const QString relativeFlag = section.value("IsRelative");
        const bool relative =
            relativeFlag == "1" || (relativeFlag.isEmpty() && !QDir::isAbsolutePath(path));
        if (path.isEmpty() || relative == QDir::isAbsolutePath(path))
            continue;
        BrowserProfile one = profile(path, relative);
        if (one.folder.isEmpty())
            continue;
        one.isDefault = installDefaults.contains(path);
        found.append(one);
        markedDefault.append(section.value("Default") == "1");
    }
    const bool installNamed = std::any_of(found.begin(), found.end(),
                                          [](const BrowserProfile& p) { return p.isDefault; });
    if (!installNamed) {
        for (qsizetype i = 0; i < found.size(); ++i)
            found[i].isDefault = markedDefault[i] || found.size() == 1;
    }
    return found;
}

BrowserProfile FirefoxProfileList::profile(const QString& path, bool relative) const {
    BrowserProfile profile;
    profile.kind = BrowserKind::Firefox;
    profile.install = m_install;
    const QString folder =
        relative ? BrowserFiles::folderWithin(m_root, path) : QDir::cleanPath(path);
    if (!m_rule.isProfile(BrowserKind::Firefox, folder))
        return profile;
    profile.lockFolder = folder;
    profile.folder = folder;
    QStringList caches;
    if (relative)
        caches << BrowserFiles::folderWithin(m_cacheHome,
                                             "mozilla/firefox/" + path + "/cache2/entries");
    caches << BrowserFiles::folderWithin(folder, "cache2/entries");
    for (const QString& cache : caches) {
        if (!cache.isEmpty() && !profile.cacheFolders.contains(cache))
            profile.cacheFolders.append(cache);
    }
    const QString cookies = folder + "/cookies.sqlite";
    if (BrowserFiles::presence(cookies) != StoreOutcome::Absent)
        profile.cookieDatabases.append(cookies);
    return profile;
}
