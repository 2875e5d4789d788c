#include "cli/CliServices.h"

#include "browser/BrowserUrlCache.h"
#include "browser/LeftAloneStores.h"
#include "desktop/ClipboardManagers.h"
#include "desktop/ClipboardWithHistories.h"
#include "desktop/FileManagerActions.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/ShellVerbRegistryStore.h"
#include "registry/SqliteRegistryStore.h"

namespace {

// No display connection: the desktop's clipboard is out of reach.
class UnreachableClipboard : public Clipboard {
  public:
    bool clear(QString* whyNot) override {
        *whyNot = QStringLiteral(
            "dorvane-cli has no display connection; only Dorvane's window "
            "can empty the desktop's clipboard");
        return false;
    }
};

}  // namespace

// Built in the window's order: each layer stands on the one before.
struct CliServices::Registry {
    explicit Registry(const PlatformPaths& paths)
        : store(paths.programFile(QStringLiteral("registry.db"))),
          fileManagers(paths, FileManagerActions::installed(paths.environment())),
          shellVerbs(store, fileManagers),
          desktopLists(paths, leftAlone),
          providers(shellVerbs, desktopLists.all()) {}

    SqliteRegistryStore store;
    FileManagerActions fileManagers;
    LeftAloneStores leftAlone;
    ShellVerbRegistryStore shellVerbs;
    DesktopKeyProviders desktopLists;
    ProviderRegistryStore providers;
};

struct CliServices::Clipboards {
    explicit Clipboards(const PlatformPaths& paths)
        : managers(paths.dataHome(), paths.configHome()), withHistories(desktop, managers) {}

    UnreachableClipboard desktop;
    ClipboardManagers managers;
    ClipboardWithHistories withHistories;
};

CliServices::CliServices(const QProcessEnvironment& environment)
    : m_paths(environment), m_busyLock(m_paths.runtimeFolder() + '/' + BusyLock::fileName()) {
    m_workStop.alsoRequestedWhen([this] { return m_termination.hasArrived(); });
}

CliServices::~CliServices() = default;

RegistryStore& CliServices::registry() {
    if (!m_registry)
        m_registry = std::make_unique<Registry>(m_paths);
    return m_registry->providers;
}

BrowserUrlCache& CliServices::urlCache() {
    if (!m_urlCache)
        m_urlCache = std::make_unique<BrowserUrlCache>(m_paths.environment());
    return *m_urlCache;
}

LeftAloneStores& CliServices::leftAloneStores() {
    registry();
    return m_registry->leftAlone;
}

ClipboardWithHistories& CliServices::clipboard() {
    if (!m_clipboards)
        m_clipboards = std::make_unique<Clipboards>(m_paths);
    return m_clipboards->withHistories;
}
