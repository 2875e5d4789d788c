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

// Runs a program as runWithByteArguments does, then waits until every process it started has
// ended as well, those it sent into the background included: once this returns, all they did is
// done, and a check that something did not happen needs no guessed pause. -2 when they have not
// all ended within timeoutMs.
int runWithEverythingItStarts(const QList<QByteArray>& arguments,
                              const QProcessEnvironment& environment,
                              const QString& workingFolder = QString(), int timeoutMs = 30000);
