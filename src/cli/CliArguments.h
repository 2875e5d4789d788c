#pragma once

#include <QStringList>

#include "cli/CliRequest.h"

// Parses dorvane-cli's arguments (without the program's name): a command, then its options and
// operands. Unknown commands, options and category names, and missing operands, are bad usage.
namespace CliArguments {

CliRequest parse(const QStringList& arguments);

// The whole help, complete enough to stand for the manual page.
QString helpText();

}  // namespace CliArguments
