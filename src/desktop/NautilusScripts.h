#pragma once

#include <QByteArray>
#include <QString>

#include "desktop/FileManagerActions.h"

// Nautilus offers the executable files of its scripts folder, by file name, in the "Scripts"
// menu of every item. An entry is one script named by its menu text.
class NautilusScripts : public FileManagerActionWriter {
  public:
    explicit NautilusScripts(QString folder);
    bool publish(const ShellVerb& verb) override;

    // The script's file name: the menu text with "/" made "-" (the id when that leaves no name).
    QString scriptPath(const ShellVerb& verb) const;
    // The script: it runs the command once for every chosen local item, taken from Nautilus's list
    // of the chosen addresses (file:/// only, escapes decoded, so every name arrives whole,
    // whatever bytes it holds) or, when run by hand, from its arguments made absolute against
    // the script's working folder.
    static QByteArray scriptText(const ShellVerb& verb);

  private:
    QString m_folder;
};
