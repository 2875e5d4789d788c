#pragma once

#include <QString>

// Where dorvane-cli takes a password from: a file descriptor handed to it, or the terminal with
// its echo off. The bytes read are wiped as soon as they are text; the text is the caller's to
// wipe with wipe() once it has been checked. Nothing here shows or logs what was read.
namespace PasswordInput {

enum class Outcome { Read, NoTerminal, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    QString text;   // Read: the password, without its line end
    QString error;  // Failed: why
};

// The first line read from fd (up to LF, a CR before it dropped, or to the end), read a byte at
// a time so that nothing after it is taken.
Result fromDescriptor(int fd);

// Asks with prompt on the controlling terminal, or on standard input and standard error when
// standard input is a terminal, and reads one line without echo. The terminal's settings are
// put back afterwards, also when Ctrl+C or another ending signal comes in meanwhile: that
// signal then takes its course.
Result fromTerminal(const QString& prompt);

// Overwrites the characters of text before it is freed.
void wipe(QString& text);

}  // namespace PasswordInput
