#pragma once

#include <QList>
#include <QString>

// One argument of a shell verb's command line: literal text, or the place of the clicked path.
struct CommandArgument {
    QString text;
    bool isPath = false;

    bool operator==(const CommandArgument&) const = default;
};

// The command lines that shell verbs keep as the default value of their "command" key, in the
// Windows form: arguments separated by blanks, double quotes around an argument with blanks,
// "%L", "%1" or "%V" (also in quotes) for the clicked item's path.
namespace ShellCommandLine {

// The argument in double quotes, as the Windows rules read it back whole: a quote inside is
// written \" and backslashes just before a quote are doubled.
QString quote(const QString& argument);

// The arguments of a command line by the same rules.
QList<CommandArgument> parse(const QString& commandLine);

}  // namespace ShellCommandLine
