#pragma once

#include <QString>

// The quoting of desktop entry files (.desktop), as launchers and file managers read them back.
namespace DesktopEntryText {

// One argument of an Exec line: in double quotes, with the characters that stay special inside
// them escaped, and a literal percent sign doubled so it is not read as a field code.
QString execArgument(const QString& argument);

// The escapes of a string value, applied on top of the Exec quoting.
QString stringValue(const QString& text);

}  // namespace DesktopEntryText
