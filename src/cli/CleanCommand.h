#pragma once

#include <QList>

#include "cleaning/CleanCategories.h"
#include "cli/CliRequest.h"

class CliServices;
class CommandOutput;
class Options;
class SettingsStore;
class TerminalProgress;
struct CategoryListing;

// "clean": the clean run's categories without the window, or with --preview their listing. The
// cache and cookies are listed once and both the preview and the clean work from that listing.
// A clean sets the last-scan stamp and saves pm.ini as the window's run does, unless a signal
// stopped it.
class CleanCommand {
  public:
    CleanCommand(CliServices& services, TerminalProgress& progress, CommandOutput& output)
        : m_services(services), m_progress(progress), m_output(output) {}

    ExitStatus run(const CliRequest& request);

  private:
    QList<CleanCategories::Step> selection(const CliRequest& request, const Options& options) const;
    ExitStatus preview(const CliRequest& request, const QList<CleanCategories::Step>& steps);
    ExitStatus clean(const CliRequest& request, const QList<CleanCategories::Step>& steps,
                     Options& settings, SettingsStore& store);
    void printListing(const CategoryListing& listing);

    CliServices& m_services;
    TerminalProgress& m_progress;
    CommandOutput& m_output;
};
