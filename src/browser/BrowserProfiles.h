#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

enum class BrowserKind { Chromium, Firefox };

// How the browser is installed: its own package, a Snap or a Flatpak (whose processes live in a
// namespace of their own, so that a process id in a lock means nothing outside it).
enum class BrowserInstall { Native, Snap, Flatpak };

// One browser profile and where its stores are. Only existing stores are listed.
struct BrowserProfile {
    BrowserKind kind = BrowserKind::Chromium;
    BrowserInstall install = BrowserInstall::Native;
    // The folder whose lock shows that the browser runs: Chromium's user-data folder, the
    // Firefox profile folder.
    QString lockFolder;
    // The profile's own folder, where its history, form data and settings are: Chromium's
    // "<user-data folder>/Default" or "Profile N", the Firefox profile folder.
    QString folder;
    // The profile the browser opens when started without being told one.
    bool isDefault = false;
    // Folders of cache entry files: Chromium's Cache/Cache_Data, Firefox's cache2/entries.
    QStringList cacheFolders;
    QStringList cookieDatabases;
};

// Finds the user's profiles of the Chromium family (user-data folders under the XDG config folder,
// or $CHROME_CONFIG_HOME, with their caches under the XDG cache folder) and of Firefox (the
// profiles.ini of ~/.mozilla/firefox and of $XDG_CONFIG_HOME/mozilla/firefox).
class BrowserProfiles {
  public:
    explicit BrowserProfiles(const QProcessEnvironment& environment);

    QList<BrowserProfile> find() const;

  private:
    QStringList chromiumUserDataFolders() const;
    void addChromium(const QString& userDataFolder, QList<BrowserProfile>& profiles) const;
    void addFirefox(const QString& root, QList<BrowserProfile>& profiles) const;

    QString m_home;
    QString m_configHome;
    QString m_cacheHome;
    QString m_chromeConfigHome;
};
