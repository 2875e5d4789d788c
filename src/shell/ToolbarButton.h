#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "settings/ProductWebSite.h"

class ShellRegistryRoutines;

// The button on the web browser's toolbar that starts the program: one key of the machine's
// registry with eight text values. The browser here is the one whose program file the registry
// names under the browser's App Paths key.
class ToolbarButton {
  public:
    static constexpr QLatin1String Key{
        "Software\\Microsoft\\Internet Explorer\\Extensions\\"
        "{ECC5777A-6E88-BFCE-13CE-81F134789E7B}"};
    // The browser's identifier for a button that starts a program.
    static constexpr QLatin1String ButtonClsid{"{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"};
    static constexpr QLatin1String BrowserAppPath{
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE"};
    // The shell's version as the browser check sees it: the system's shell library has no
    // counterpart here, so the check rests on the browser's program file alone.
    static constexpr int ShellMajorVersion = 6;

    enum class BoxState { Hidden, Ticked, Unticked };

    // programPath is the running program's file, programFolder the folder of its settings and
    // of the button's icon file.
    ToolbarButton(ShellRegistryRoutines& routines, QString programPath, QString programFolder,
                  ProductWebSite webSite);

    // Hidden without a browser program file (or a shell older than 5); otherwise ticked exactly
    // when the button's key names the button identifier, letter for letter.
    BoxState CheckIEToolbarButton() const;
    // Writes the eight values in their order; a value that fails does not stop the others.
    void AddIEToolbarButton();
    // Deletes the whole key.
    void RemoveIEToolbarButton();
    // The click of the box, and the closing step: the button added when ticked, else removed.
    void apply(bool ticked);

    // The eight values, by name, in the order they are written.
    QList<QPair<QString, QString>> values() const;

  private:
    ShellRegistryRoutines& m_routines;
    QString m_programPath;
    QString m_programFolder;
    ProductWebSite m_webSite;
};
