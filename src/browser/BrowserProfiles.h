#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QSet>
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

// A record of a browser that is not what the browser makes (a symbolic link or a folder in the
// place of its file): it is not read, the profiles are found without it, and the user is told.
struct BrowserRecordLeftAlone {
    QString folder;  // the browser's folder that holds it
    QString file;    // its name there: "Local State"
    QString why;

    bool operator==(const BrowserRecordLeftAlone&) const = default;
};

// Finds the user's profiles of the Chromium family and of Firefox from the browsers' own records
// (Chromium's "Local State", Firefox's profiles.ini), wherever Debian and Ubuntu put them:
// - native: $XDG_CONFIG_HOME/<chromium-family folder> and $CHROME_CONFIG_HOME, caches under
//   $XDG_CACHE_HOME; ~/.mozilla/firefox and $XDG_CONFIG_HOME/mozilla/firefox;
// - Snap: ~/snap/chromium/common/chromium, Brave's ~/snap/brave/<revision>/.config/...,
//   ~/snap/firefox/common/.mozilla/firefox, each with its caches under the snap's .cache;
// - Flatpak: ~/.var/app/<app-id>/config/<chromium-family folder>, .../.mozilla/firefox and
//   .../config/mozilla/firefox, with their caches under ~/.var/app/<app-id>/cache.
// Each profile is listed once, even when two places lead to the same folder; no symbolic link
// below the home folder is followed into a Snap or Flatpak folder. Every folder listed passes
// ProfileFolderRule; the records of a Snap or a Flatpak, which its program writes, name only
// folders inside that sandbox's own folder.
class BrowserProfiles {
  public:
    explicit BrowserProfiles(const QProcessEnvironment& environment);

    struct Discovery {
        QList<BrowserProfile> profiles;
        QList<BrowserRecordLeftAlone> recordsLeftAlone;
    };
    Discovery discover() const;
    QList<BrowserProfile> find() const { return discover().profiles; }
    // The same profiles, the default profile of the user's default web browser (mimeapps.list)
    // first, then the other browsers' default profiles, then the rest.
    QList<BrowserProfile> findDefaultFirst() const;

  private:
    struct Found {
        Discovery discovery;
        QSet<QString> realFolders;
        void add(const QList<BrowserProfile>& more);
        void add(const BrowserRecordLeftAlone& record);
    };

    void addNative(Found& found) const;
    void addSnap(Found& found) const;
    void addFlatpak(Found& found) const;
    // A Chromium-family user-data folder (when it holds a "Local State"); its caches are at the
    // same relative path under cacheHome when it lies under configRoot, else inside it. bound:
    // the sandbox folder its browser may write, or empty.
    void addChromium(Found& found, BrowserInstall install, const QString& userDataFolder,
                     const QString& configRoot, const QString& cacheHome,
                     const QString& bound = QString()) const;
    void addFirefox(Found& found, BrowserInstall install, const QString& root,
                    const QString& cacheHome, const QString& bound = QString()) const;

    QProcessEnvironment m_environment;
    QString m_home;
    QString m_configHome;
    QString m_cacheHome;
    QString m_chromeConfigHome;
};
