#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the program keeps its files and finds the user's folders. Everything is derived from
// an environment handed in, so that a test can give the program a temporary world of its own.
class PlatformPaths {
  public:
    explicit PlatformPaths(const QProcessEnvironment& environment);

    // $DORVANE_HOME, else $XDG_CONFIG_HOME/dorvane, else ~/.config/dorvane.
    QString programFolder() const;
    // A file directly in the program folder: programFolder() + "/" + name.
    QString programFile(const QString& name) const;
    // Creates the program folder when it is missing; false when that fails.
    bool ensureProgramFolder() const;

    // $windir/system/log.txt when windir is set, else $XDG_DATA_HOME/dorvane/system/log.txt.
    QString passwordFile() const;
    // $XDG_RUNTIME_DIR when set and absolute, else the program folder.
    QString runtimeFolder() const;
    // $XDG_CONFIG_HOME/autostart.
    QString autostartFolder() const;

    // The absolute folders of $XDG_CONFIG_DIRS, else /etc/xdg.
    QStringList configDirs() const;

    QString homeFolder() const;
    QString configHome() const;
    QString dataHome() const;
    QString cacheHome() const;
    QString stateHome() const;

    // The real path of the running executable (what command lines and autostart entries name).
    static QString programPath();

    const QProcessEnvironment& environment() const { return m_environment; }

  private:
    // An XDG variable when it holds an absolute path, else the given default.
    QString xdgFolder(const char* variable, const QString& fallback) const;

    QProcessEnvironment m_environment;
};
