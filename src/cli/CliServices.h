#pragma once

#include <QProcessEnvironment>
#include <memory>

#include "fs/BusyLock.h"
#include "fs/WorkStop.h"
#include "platform/PlatformPaths.h"
#include "session/TerminationSignals.h"

class BrowserUrlCache;
class ClipboardManagers;
class ClipboardWithHistories;
class LeftAloneStores;
class RegistryStore;

// The command line's composition root: the same logic services the window makes, without a
// window. The key store and the browsers' stores are opened on first use, so that a shred or a
// search never touches them. Termination signals (Ctrl+C, SIGTERM, SIGHUP) stop long work after
// the file under way.
class CliServices {
  public:
    explicit CliServices(const QProcessEnvironment& environment);
    ~CliServices();

    const PlatformPaths& paths() const { return m_paths; }
    WorkStop& workStop() { return m_workStop; }
    // Taken by clean and shred work; false while the window (or another dorvane-cli) destroys
    // files.
    BusyLock& busyLock() { return m_busyLock; }

    RegistryStore& registry();
    // The browsers' stores the cleaners left as they were, and why.
    LeftAloneStores& leftAloneStores();
    BrowserUrlCache& urlCache();
    // The clipboard managers' histories. The desktop's own clipboard needs a display connection,
    // which the command line does not open.
    ClipboardWithHistories& clipboard();

  private:
    struct Registry;
    struct Clipboards;

    PlatformPaths m_paths;
    TerminationSignals m_termination;
    WorkStop m_workStop;
    BusyLock m_busyLock;
    std::unique_ptr<Registry> m_registry;
    std::unique_ptr<BrowserUrlCache> m_urlCache;
    std::unique_ptr<Clipboards> m_clipboards;
};
