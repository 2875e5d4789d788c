// The browsers' lists of profiles as any program that can write them may have left them:
// Firefox's profiles.ini and installs.ini, Chromium's Local State. Whatever they say, every
// profile found lies inside its browser's folder (here the sandbox of a Flatpak), is one of that
// browser's own, and keeps its stores inside itself or its cache folder.
#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FuzzFiles.h"
#include "browser/ChromiumUserData.h"
#include "browser/FirefoxProfileList.h"
#include "browser/ProfileFolderRule.h"

namespace {

// The world the lists are read in: a home with a Flatpak's folder that holds a Firefox root and
// a Chromium user-data folder with their caches, and, outside it, folders that are profiles in
// every other way, reached by absolute paths, "..", or links.
struct World {
    QString root, home, sandbox, firefoxRoot, firefoxCache, userData, chromiumCache;

    World() {
        root = QFileInfo(fuzzFolder()).canonicalFilePath();
        home = root + "/home";
        sandbox = home + "/.var/app/org.example.Browser";
        firefoxRoot = sandbox + "/.mozilla/firefox";
        firefoxCache = sandbox + "/cache";
        userData = sandbox + "/config/chromium";
        chromiumCache = sandbox + "/cache/chromium";
        for (const QString& file :
             {firefoxRoot + "/a.default/times.json", firefoxRoot + "/b/prefs.js",
              firefoxRoot + "/b/sub/times.json", firefoxRoot + "/empty/x",
              firefoxCache + "/mozilla/firefox/a.default/cache2/entries/x",
              sandbox + "/in/times.json", home + "/times.json", home + "/outside/times.json",
              root + "/times.json", userData + "/Default/Preferences",
              userData + "/Profile 1/Preferences", userData + "/Profile 1/Cookies",
              userData + "/Other/x", chromiumCache + "/Profile 2/Cache/Cache_Data/x",
              chromiumCache + "/Default/Cache/Cache_Data/x", home + "/outside/Preferences"})
            write(file);
        QFile::link(home + "/outside", firefoxRoot + "/linked");
        QFile::link(home + "/outside", sandbox + "/out");
        QFile::link(home + "/outside", userData + "/Linked");
    }

    static void write(const QString& file) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            abort();
    }
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    check(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "write");
}

bool strictlyInside(const QString& path, const QString& folder) {
    const QString real = QFileInfo(path).canonicalFilePath();
    return !real.isEmpty() && real.startsWith(folder + '/');
}

bool holdsAll(const QStringList& paths, const QString& folder) {
    for (const QString& path : paths) {
        if (!strictlyInside(path, folder))
            return false;
    }
    return true;
}

void checkFirefox(const World& world, const QByteArray& profiles, const QByteArray& installs) {
    writeFile(world.firefoxRoot + "/profiles.ini", profiles);
    writeFile(world.firefoxRoot + "/installs.ini", installs);
    const FirefoxProfileList list(world.firefoxRoot, world.firefoxCache, BrowserInstall::Flatpak,
                                  ProfileFolderRule(world.home, world.sandbox));
    for (const BrowserProfile& profile : list.profiles()) {
        check(profile.kind == BrowserKind::Firefox, "kind");
        check(strictlyInside(profile.folder, world.sandbox), "profile inside the sandbox");
        check(profile.lockFolder == profile.folder, "lock folder");
        check(ProfileFolderRule::holdsBrowsersFiles(BrowserKind::Firefox, profile.folder),
              "a folder of Firefox's own");
        check(holdsAll(profile.cookieDatabases, profile.folder), "cookies inside the profile");
        for (const QString& cache : profile.cacheFolders)
            check(strictlyInside(cache, profile.folder) ||
                      strictlyInside(cache, world.firefoxCache + "/mozilla/firefox"),
                  "cache inside the profile or the cache folder");
    }
}

void checkChromium(const World& world, const QByteArray& localState) {
    writeFile(world.userData + "/Local State", localState);
    const ChromiumUserData userData(world.userData, world.chromiumCache, BrowserInstall::Flatpak,
                                    ProfileFolderRule(world.home, world.sandbox));
    check(userData.localStateLeftAlone().isEmpty(), "a regular Local State is read");
    int defaults = 0;
    for (const BrowserProfile& profile : userData.profiles()) {
        check(profile.kind == BrowserKind::Chromium, "kind");
        check(profile.lockFolder == world.userData, "lock folder");
        const QString name = profile.folder.mid(world.userData.size() + 1);
        check(profile.folder.startsWith(world.userData + '/') && !name.isEmpty() &&
                  !name.contains('/') && name != "." && name != "..",
              "one folder of the user-data folder");
        const bool there =
            QFileInfo::exists(profile.folder) || QFileInfo(profile.folder).isSymLink();
        check(there
                  ? strictlyInside(profile.folder, world.userData) &&
                        ProfileFolderRule::holdsBrowsersFiles(BrowserKind::Chromium, profile.folder)
                  : !profile.cacheFolders.isEmpty(),
              "a profile of Chromium's own, or one known by its cache");
        check(holdsAll(profile.cookieDatabases, profile.folder), "cookies inside the profile");
        for (const QString& cache : profile.cacheFolders)
            check(
                strictlyInside(cache, world.chromiumCache) || strictlyInside(cache, profile.folder),
                "cache inside the cache folder or the profile");
        defaults += profile.isDefault ? 1 : 0;
    }
    check(defaults <= 1, "one default profile at most");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const World world;
    FuzzedDataProvider input(data, size);
    const bool firefox = input.ConsumeBool();
    const QByteArray bytes = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    if (firefox) {
        // profiles.ini, then a NUL and installs.ini; "@" stands for the world's folder, so that
        // absolute paths can name what is in it.
        const QByteArray text = QByteArray(bytes).replace('@', QFile::encodeName(world.root));
        const qsizetype split = text.indexOf('\0');
        checkFirefox(world, split < 0 ? text : text.left(split),
                     split < 0 ? QByteArray() : text.mid(split + 1));
    } else {
        checkChromium(world, bytes);
    }
    return 0;
}
