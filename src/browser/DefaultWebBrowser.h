#pragma once

#include <QProcessEnvironment>
#include <QString>

struct BrowserProfile;

// The user's default web browser as the desktop records it: the first desktop file named for
// x-scheme-handler/http under [Default Applications] of $XDG_CONFIG_HOME/mimeapps.list, else of
// $XDG_DATA_HOME/applications/mimeapps.list. Known desktop files map to a browser, its kind of
// install and its folder (chromium.desktop, firefox_firefox.desktop of the Snap,
// org.mozilla.firefox.desktop of the Flatpak, ...).
class DefaultWebBrowser {
  public:
    explicit DefaultWebBrowser(const QProcessEnvironment& environment);

    // The desktop file's name, e.g. "firefox-esr.desktop"; empty when none is set.
    const QString& desktopId() const { return m_desktopId; }
    // Whether the profile is one of that browser's. Firefox and Firefox ESR of the same kind of
    // install share their profiles folder, so either one owns all its profiles.
    bool owns(const BrowserProfile& profile) const;

  private:
    QString m_desktopId;
};
