#pragma once

#include <QString>

// The program's entry: a second copy hands its command line to the running copy and ends; the
// first copy loads and shows the main window and runs until its closing sequence.
int runDorvane(const QString& commandLine, char* programName);
