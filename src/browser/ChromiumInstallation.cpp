#include "browser/ChromiumInstallation.h"

#include <QDir>
#include <QStandardPaths>

namespace {

struct Candidate {
    const char* executable;
    const char* name;
    const char* configFolder;  // under XDG_CONFIG_HOME; null for a branded build
};

constexpr Candidate kCandidates[] = {
    {"chromium", "Chromium", "chromium"},
    {"chromium-browser", "Chromium", "chromium"},
    {"google-chrome-stable", "Google Chrome", nullptr},
    {"google-chrome", "Google Chrome", nullptr},
    {"brave-browser", "Brave", nullptr},
    {"microsoft-edge", "Microsoft Edge", nullptr},
    {"vivaldi", "Vivaldi", nullptr},
};

}  // namespace

std::optional<ChromiumInstallation> ChromiumInstallation::find(
    const QProcessEnvironment& environment, const QString& dorvaneProfileFolder) {
    const QStringList path =
        environment.value(QStringLiteral("PATH")).split(':', Qt::SkipEmptyParts);
    QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.config");
    const QString chromeConfigHome = environment.value(QStringLiteral("CHROME_CONFIG_HOME"));
    for (const Candidate& candidate : kCandidates) {
        const QString program =
            QStandardPaths::findExecutable(QString::fromLatin1(candidate.executable), path);
        if (program.isEmpty())
            continue;
        ChromiumInstallation found;
        found.program = program;
        found.name = QString::fromLatin1(candidate.name);
        found.ownProfile = candidate.configFolder == nullptr;
        if (found.ownProfile)
            found.userDataFolder = dorvaneProfileFolder;
        else
            found.userDataFolder = (chromeConfigHome.isEmpty() ? configHome : chromeConfigHome) +
                                   '/' + QString::fromLatin1(candidate.configFolder);
        return found;
    }
    return std::nullopt;
}
