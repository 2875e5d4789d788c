#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <cstdlib>

PlatformPaths::PlatformPaths(const QProcessEnvironment& environment) : m_environment(environment) {}

QString PlatformPaths::programFolder() const {
    const QString explicitHome = m_environment.value("DORVANE_HOME");
    if (!explicitHome.isEmpty())
        return QDir::cleanPath(explicitHome);
    return configHome() + "/dorvane";
}

QString PlatformPaths::programFile(const QString& name) const {
    return programFolder() + '/' + name;
}

bool PlatformPaths::ensureProgramFolder() const {
    return QDir().mkpath(programFolder());
}

QString PlatformPaths::passwordFile() const {
    const QString windowsFolder = m_environment.value("windir");
    if (!windowsFolder.isEmpty())
        return QDir::cleanPath(windowsFolder) + "/system/log.txt";
    return dataHome() + "/dorvane/system/log.txt";
}

QString PlatformPaths::runtimeFolder() const {
    const QString runtime = m_environment.value("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime);
    return programFolder();
}

QString PlatformPaths::autostartFolder() const {
    return configHome() + "/autostart";
}

QStringList PlatformPaths::configDirs() const {
    QStringList folders;
    for (const QString& folder :
         m_environment.value("XDG_CONFIG_DIRS").split(':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    }
    return folders.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")} : folders;
}

QString PlatformPaths::homeFolder() const {
    const QString home = m_environment.value("HOME");
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}

QString PlatformPaths::configHome() const {
    return xdgFolder("XDG_CONFIG_HOME", homeFolder() + "/.config");
}

QString PlatformPaths::dataHome() const {
    return xdgFolder("XDG_DATA_HOME", homeFolder() + "/.local/share");
}

QString PlatformPaths::stateHome() const {
    return xdgFolder("XDG_STATE_HOME", homeFolder() + "/.local/state");
}

QString PlatformPaths::cacheHome() const {
    return xdgFolder("XDG_CACHE_HOME", homeFolder() + "/.cache");
}

QString PlatformPaths::programPath() {
    char resolved[PATH_MAX];
    if (::realpath("/proc/self/exe", resolved) == nullptr)
        return QString();
    return QFile::decodeName(resolved);
}

QString PlatformPaths::xdgFolder(const char* variable, const QString& fallback) const {
    // The base directory rules: a relative path in these variables is invalid and ignored.
    const QString value = m_environment.value(QString::fromLatin1(variable));
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return fallback;
}
