#pragma once

#include "cli/CliRequest.h"

class CliServices;
class CommandOutput;
class TerminalProgress;

// "search": the file search over the drives (DORVANE_DRIVES, or the mounted volumes), listing
// each file whose name matches a pattern; with --clean each is shredded as it is found, through
// the folder the walk holds open, as the window's "Clean Automatically" does.
class SearchCommand {
  public:
    SearchCommand(CliServices& services, TerminalProgress& progress, CommandOutput& output)
        : m_services(services), m_progress(progress), m_output(output) {}

    ExitStatus run(const CliRequest& request);

  private:
    CliServices& m_services;
    TerminalProgress& m_progress;
    CommandOutput& m_output;
};
