#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

// Runs a program with arguments given as bytes (QProcess would pass them through UTF-8, which
// loses a name that is not UTF-8) and waits for it; its exit code, or -1 when it could not run or
// did not end normally. arguments[0] is the program, found on no PATH.
int runWithByteArguments(const QList<QByteArray>& arguments, const QProcessEnvironment& environment,
                         const QString& workingFolder = QString());
