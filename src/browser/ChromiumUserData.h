#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "browser/BrowserProfiles.h"
#include "browser/ProfileFolderRule.h"

// The profiles of one Chromium-family user-data folder. Its "Local State" names them
// (profile.info_cache) and the one last used (profile.last_used, else "Default"); any other
// subfolder holding a cache or cookie database is listed too, so that a profile the list misses
// is still cleaned. Without a readable list, a subfolder with Chromium's "Preferences" file is a
// profile as well. A subfolder that is there is a profile only when the rule says it is one of
// Chromium's; one the cache folder alone knows has only its cache.
class ChromiumUserData {
  public:
    // cacheRoot: where the browser keeps this folder's caches (the same relative path under the
    // cache folder when the user-data folder is under the config folder, else the folder itself).
    ChromiumUserData(QString folder, QString cacheRoot, BrowserInstall install,
                     ProfileFolderRule rule);

    QList<BrowserProfile> profiles() const;
    // Why the folder's "Local State" is not read, when something other than a regular file is
    // in its place (a symbolic link, a folder); empty otherwise.
    QString localStateLeftAlone() const;

  private:
    struct Listed {
        QStringList names;
        QString lastUsed;
    };
    Listed readLocalState() const;
    BrowserProfile profile(const QString& name) const;

    QString m_folder;
    QString m_cacheRoot;
    BrowserInstall m_install;
    ProfileFolderRule m_rule;
};
