#pragma once

#include <QString>

// The program's entry: a second copy hands its command line to the running copy and ends; the
// first copy loads and shows the main window and runs until its closing sequence.
int runDorvane(const QString& commandLine, char* programName);

// The command-line text: every argument after the program's name joined by single blanks, so
// an unquoted path with blanks stays one path. No argument is an option.
QString commandLineText(int argc, char** argv);
