#pragma once

#include "cli/CliRequest.h"

class CliServices;
class CommandOutput;
class TerminalProgress;

// "shred": destroys the named files and the files of the named folders' trees, as "Delete Now"
// does, one after the other; a signal stops it after the file under way. The files whose
// content is still on disk are listed.
class ShredCommand {
  public:
    ShredCommand(CliServices& services, TerminalProgress& progress, CommandOutput& output)
        : m_services(services), m_progress(progress), m_output(output) {}

    ExitStatus run(const CliRequest& request);

  private:
    CliServices& m_services;
    TerminalProgress& m_progress;
    CommandOutput& m_output;
};
