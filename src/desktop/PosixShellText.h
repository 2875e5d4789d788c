#pragma once

#include <QString>

// Text for the POSIX shell.
namespace PosixShellText {

// The argument in single quotes, which keep every character as it is; a single quote inside is
// closed, escaped and reopened.
inline QString quote(const QString& argument) {
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace PosixShellText
