#pragma once

#include <QList>
#include <QString>

#include "desktop/ShellCommandLine.h"

// A context-menu entry of the file managers: its menu text, the items it is offered on and the
// command it runs with the clicked item's path.
struct ShellVerb {
    enum class Target { Files, Folders };

    QString name;
    Target target = Target::Files;
    QList<CommandArgument> command;

    // A name for the entry's files and ids: "dorvane-", then the menu text in lower case with
    // every run of characters other than ASCII letters and digits made one dash, and "-folders"
    // for an entry on folders (so that two entries of the same text stay apart).
    QString id() const;
};
