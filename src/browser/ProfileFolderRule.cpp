#include "browser/ProfileFolderRule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "browser/BrowserFiles.h"

namespace {

QString realPathOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

bool isInsideOrAt(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder == "/" ? folder : folder + '/');
}

}  // namespace

ProfileFolderRule::ProfileFolderRule(const QString& homeFolder, const QString& bound)
    : m_realHome(realPathOf(QDir::cleanPath(homeFolder))), m_bounded(!bound.isEmpty()) {
    if (m_bounded)
        m_realBound = realPathOf(bound);
}

bool ProfileFolderRule::holdsBrowsersFiles(BrowserKind kind, const QString& folder) {
    // A file of the browser's in place, or a link in its place: the link makes the folder no
    // less the browser's, and the stores' own check leaves the linked file alone, telling why.
    const auto holds = [&folder](const char* name) {
        struct stat info {};
        return ::lstat(QFile::encodeName(folder + '/' + QLatin1String(name)).constData(), &info) ==
                   0 &&
               (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
    };
    if (kind == BrowserKind::Chromium)
        return holds("Preferences");
    return holds("times.json") || holds("prefs.js");
}

ProfileFolderRule::Verdict ProfileFolderRule::judge(BrowserKind kind, const QString& folder) const {
    struct stat info {};
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return Verdict::Missing;
    if (!S_ISDIR(info.st_mode))
        return Verdict::NotAFolder;
    if (info.st_uid != ::geteuid())
        return Verdict::NotTheUsers;
    const QString real = realPathOf(folder);
    // A home that cannot be resolved leaves only the root to stand for it.
    if (real.isEmpty() || real == "/" || (!m_realHome.isEmpty() && isInsideOrAt(m_realHome, real)))
        return Verdict::HomeOrAbove;
    // Strictly inside: the bound itself is the sandbox's home, not a profile.
    if (m_bounded && (m_realBound.isEmpty() || !real.startsWith(m_realBound + '/')))
        return Verdict::OutsideBound;
    return holdsBrowsersFiles(kind, folder) ? Verdict::Profile : Verdict::NotTheBrowsers;
}
