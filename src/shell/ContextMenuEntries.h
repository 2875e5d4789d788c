#pragma once

#include <QString>

class ShellRegistryRoutines;
class UserSettings;

// The two entries of the file managers' context menus that hand the clicked item to the
// program: one on every file, one on folders, each the "command" key of a shell verb whose
// default value is the command line. The user's choice is remembered in the per-user settings
// ("Dorvane", section "99887", key "SETUP"). Nothing here removes the entries once written.
class ContextMenuEntries {
  public:
    static constexpr QLatin1String FileVerbKey{"*\\shell\\Permanently delete this file\\command"};
    static constexpr QLatin1String FolderVerbKey{
        "Directory\\shell\\Permanently Delete Files\\command"};

    ContextMenuEntries(ShellRegistryRoutines& routines, UserSettings& userSettings,
                       QString programPath);

    // Whether the box starts ticked: the stored choice read as a number is not 0 (absent, or
    // not a number, reads as 0).
    bool LoadContextMenuSetting() const;
    // Writes both command keys: the key created, then its default value set, whatever the
    // creation answered.
    void AddContextMenuEntries();
    // The click of the box, and the closing step: the entries written when ticked, and the
    // choice stored either way.
    void apply(bool ticked);

    // The program's file in double quotes, then " %L" for the clicked item's path.
    QString commandLine() const;

  private:
    ShellRegistryRoutines& m_routines;
    UserSettings& m_userSettings;
    QString m_programPath;
};
