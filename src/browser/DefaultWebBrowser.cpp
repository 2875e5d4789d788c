#include "browser/DefaultWebBrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "browser/BrowserProfiles.h"
#include "browser/IniSections.h"
#include "platform/PlatformPaths.h"

namespace {

struct KnownBrowser {
    const char* desktopId;
    BrowserKind kind;
    BrowserInstall install;
    // A folder the profile lies in: the user-data folder of a Chromium-family browser, the
    // application folder of a Flatpak; none for a Firefox of its own package or Snap.
    const char* folder;
};

constexpr BrowserKind kChromium = BrowserKind::Chromium;
constexpr BrowserKind kFirefox = BrowserKind::Firefox;
constexpr BrowserInstall kNative = BrowserInstall::Native;
constexpr BrowserInstall kSnap = BrowserInstall::Snap;
constexpr BrowserInstall kFlatpak = BrowserInstall::Flatpak;

const KnownBrowser kKnownBrowsers[] = {
    {"chromium.desktop", kChromium, kNative, "chromium"},
    {"chromium-browser.desktop", kChromium, kNative, "chromium"},
    {"google-chrome.desktop", kChromium, kNative, "google-chrome"},
    {"google-chrome-beta.desktop", kChromium, kNative, "google-chrome-beta"},
    {"google-chrome-unstable.desktop", kChromium, kNative, "google-chrome-unstable"},
    {"brave-browser.desktop", kChromium, kNative, "BraveSoftware/Brave-Browser"},
    {"microsoft-edge.desktop", kChromium, kNative, "microsoft-edge"},
    {"vivaldi-stable.desktop", kChromium, kNative, "vivaldi"},
    {"firefox-esr.desktop", kFirefox, kNative, ""},
    {"firefox.desktop", kFirefox, kNative, ""},
    {"chromium_chromium.desktop", kChromium, kSnap, "chromium"},
    {"brave_brave.desktop", kChromium, kSnap, "BraveSoftware/Brave-Browser"},
    {"firefox_firefox.desktop", kFirefox, kSnap, ""},
    {"org.chromium.Chromium.desktop", kChromium, kFlatpak, "org.chromium.Chromium"},
    {"com.google.Chrome.desktop", kChromium, kFlatpak, "com.google.Chrome"},
    {"com.brave.Browser.desktop", kChromium, kFlatpak, "com.brave.Browser"},
    {"com.microsoft.Edge.desktop", kChromium, kFlatpak, "com.microsoft.Edge"},
    {"com.vivaldi.Vivaldi.desktop", kChromium, kFlatpak, "com.vivaldi.Vivaldi"},
    {"org.mozilla.firefox.desktop", kFirefox, kFlatpak, "org.mozilla.firefox"},
};

QString httpHandler(const QString& mimeappsList) {
    // Only a regular file is read (a link to one is fine): a pipe there must not hold the read.
    QFile file(mimeappsList);
    if (!QFileInfo(mimeappsList).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    for (const IniSection& section : IniSections::parse(file.read(1 << 20))) {
        if (section.name != "Default Applications")
            continue;
        for (const QString& id : section.value("x-scheme-handler/http").split(';')) {
            if (!id.trimmed().isEmpty())
                return id.trimmed();
        }
    }
    return {};
}

}  // namespace

DefaultWebBrowser::DefaultWebBrowser(const QProcessEnvironment& environment) {
    const PlatformPaths paths(environment);
    for (const QString& file : {paths.configHome() + "/mimeapps.list",
                                paths.dataHome() + "/applications/mimeapps.list"}) {
        m_desktopId = httpHandler(file);
        if (!m_desktopId.isEmpty())
            return;
    }
}

bool DefaultWebBrowser::owns(const BrowserProfile& profile) const {
    for (const KnownBrowser& browser : kKnownBrowsers) {
        if (m_desktopId != QLatin1String(browser.desktopId))
            continue;
        const QString folder = QString::fromLatin1(browser.folder);
        return profile.kind == browser.kind && profile.install == browser.install &&
               (folder.isEmpty() || (profile.lockFolder + '/').contains('/' + folder + '/'));
    }
    return false;
}
