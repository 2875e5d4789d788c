#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <optional>

// A browser of the Chromium family installed on this machine, and the profile it is to run on.
struct ChromiumInstallation {
    QString program;         // the executable, found on PATH
    QString name;            // for messages: "Chromium", "Google Chrome", ...
    QString userDataFolder;  // the profile folder it runs on
    // Branded builds refuse remote debugging on the user's own profile, so they run on a
    // profile folder of Dorvane's; Chromium itself runs on the user's profile.
    bool ownProfile = false;

    // Debian's chromium first, then Google Chrome and the other Chromium-family browsers.
    // dorvaneProfileFolder is the profile folder given to the branded ones.
    static std::optional<ChromiumInstallation> find(const QProcessEnvironment& environment,
                                                    const QString& dorvaneProfileFolder);
};
