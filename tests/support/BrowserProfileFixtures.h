#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>
#include <climits>

#include "TestWorld.h"
#include "browser/BrowserProfiles.h"

// Browser profiles laid out in a test world as the browsers lay them out, with only the files
// that discovery and the settings code look at.
namespace BrowserProfileFixtures {

// A Chromium-family profile "Default" under config/<browserFolder>, with its settings.
inline BrowserProfile chromium(const TestWorld& world, const QByteArray& preferences = "{}",
                               const QString& browserFolder = QStringLiteral("chromium")) {
    BrowserProfile profile;
    profile.kind = BrowserKind::Chromium;
    profile.lockFolder = world.configHome() + '/' + browserFolder;
    profile.folder = profile.lockFolder + QStringLiteral("/Default");
    profile.isDefault = true;
    const QString base = QStringLiteral("config/") + browserFolder;
    world.writeFile(base + QStringLiteral("/Local State"),
                    R"({"profile":{"info_cache":{"Default":{}},"last_used":"Default"}})");
    world.writeFile(base + QStringLiteral("/Default/Preferences"), preferences);
    world.writeFile(base + QStringLiteral("/Default/Cookies"), QByteArray());
    profile.cookieDatabases << profile.folder + QStringLiteral("/Cookies");
    return profile;
}

// A Firefox profile listed in ~/.mozilla/firefox/profiles.ini as the default one.
inline BrowserProfile firefox(const TestWorld& world, const QByteArray& userJs = QByteArray()) {
    BrowserProfile profile;
    profile.kind = BrowserKind::Firefox;
    profile.lockFolder = world.path(QStringLiteral("home/.mozilla/firefox/a1b2.default"));
    profile.folder = profile.lockFolder;
    profile.isDefault = true;
    world.writeFile(QStringLiteral("home/.mozilla/firefox/profiles.ini"),
                    "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default\n"
                    "IsRelative=1\nPath=a1b2.default\nDefault=1\n");
    // Firefox makes times.json with every profile.
    world.writeFile(QStringLiteral("home/.mozilla/firefox/a1b2.default/times.json"), "{}");
    if (!userJs.isNull())
        world.writeFile(QStringLiteral("home/.mozilla/firefox/a1b2.default/user.js"), userJs);
    return profile;
}

// Makes the profile's Chromium look running: its lock names this process.
inline bool lockChromium(const BrowserProfile& profile) {
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof(host) - 1);
    return QFile::link(QString::fromLocal8Bit(host) + '-' + QString::number(::getpid()),
                       profile.lockFolder + QStringLiteral("/SingletonLock"));
}

inline bool unlockChromium(const BrowserProfile& profile) {
    return QFile::remove(profile.lockFolder + QStringLiteral("/SingletonLock"));
}

}  // namespace BrowserProfileFixtures
