#pragma once

#include <QList>
#include <QString>

#include "browser/BrowserProfiles.h"
#include "browser/ProfileFolderRule.h"

// The profiles that one Firefox root (the folder of profiles.ini) lists. The profile in use is
// the one an [Install...] section names (installs.ini holds the same sections), since Debian's
// firefox-esr also creates an unused profile marked Default=1; without such a section,
// Default=1 marks it, and a lone profile is the one in use. A relative path stays inside the
// root; any named folder is a profile only when the rule says it is one of Firefox's.
class FirefoxProfileList {
  public:
    // cacheHome: the XDG cache folder of the browser's package; a relative profile keeps its
    // cache under "<cacheHome>/mozilla/firefox/<path>".
    FirefoxProfileList(QString root, QString cacheHome, BrowserInstall install,
                       ProfileFolderRule rule);

    QList<BrowserProfile> profiles() const;

  private:
    BrowserProfile profile(const QString& path, bool relative) const;

    QString m_root;
    QString m_cacheHome;
    BrowserInstall m_install;
    ProfileFolderRule m_rule;
};
