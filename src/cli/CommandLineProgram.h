#pragma once

// dorvane-cli's entry: parses the arguments, runs the command and answers the exit status.
int runDorvaneCli(int argc, char** argv);
