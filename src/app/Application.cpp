#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSessionManager>
#include <cstdio>

#include <unistd.h>
#include <cstdlib>

#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "binding/AppServices.h"
#include "browser/BrowserUrlCache.h"
#include "browser/ChromiumBrowserService.h"
#include "browser/LeftAloneStores.h"
#include "desktop/Autostart.h"
#include "desktop/ClipboardManagers.h"
#include "desktop/ClipboardWithHistories.h"
#include "desktop/FileManagerActions.h"
#include "fs/BusyLock.h"
#include "fs/NativePath.h"
#include "fs/WorkStop.h"
#include "gui/DesktopWebSiteOpener.h"
#include "gui/QtClipboard.h"
#include "gui/QtDialogs.h"
#include "platform/Clock.h"
#include "platform/PlatformPaths.h"
#include "platform/ProgramTitle.h"
#include "platform/TestWorldDialogs.h"
#include "platform/UserSettings.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/ShellVerbRegistryStore.h"
#include "registry/SqliteRegistryStore.h"
#include "session/SystemRestart.h"
#include "session/TerminationSignals.h"
#include "window/LoginDialog.h"

namespace {

// Qt sees only the program's name, so none of its own options is taken from the command line.
int qtArgumentCount = 1;

QFont windowFont() {
    const QString family = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                               ? QStringLiteral("Tahoma")
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return QFont(family, 9);
}

// The working folder, kept whole whatever bytes its name holds.
QString workingFolder() {
    char* folder = ::getcwd(nullptr, 0);
    if (folder == nullptr)
        return QDir::currentPath();
    const QString text = NativePath::toText(folder);
    ::free(folder);
    return text == QLatin1String("/") ? QString() : text;
}

// How long a later copy waits for the running one to listen.
constexpr int kListenerWaitMs = 10000;

// Whether Qt can reach a display here; without one, a window would end the program with a
// toolkit error instead of a message.
bool hasDisplay(const QProcessEnvironment& environment) {
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty();
}

// A copy that found the lock held but nobody taking its command line: the running copy hangs,
// or is on its way out. The user is told rather than left wondering where the file went.
void tellRunningCopyDoesNotAnswer(const QProcessEnvironment& environment, char** qtArguments) {
    const QString text =
        programTitle() + QStringLiteral(" is already running but does not answer.");
    std::unique_ptr<Dialogs> dialogs = TestWorldDialogs::fromEnvironment(environment);
    if (!dialogs && !hasDisplay(environment)) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    QApplication application(qtArgumentCount, qtArguments);
    QApplication::setApplicationName(programTitle());
    if (!dialogs)
        dialogs = std::make_unique<QtDialogs>();
    dialogs->information(text, programTitle(), DialogIcon::Warning);
}

// A later copy hands its command line to the running one and ends.
int handOver(const SingleInstance& instance, const QString& commandLine,
             const QProcessEnvironment& environment, char** qtArguments) {
    CommandClient::Delivery delivery;
    {
        QCoreApplication core(qtArgumentCount, qtArguments);
        // The running copy has another working folder: a relative path is made whole here. A
        // file manager starts one copy per chosen file at once, so the first copy may still be
        // building its window: its listening is waited for a while.
        delivery =
            instance.deliverCommandLine(commandLine.isEmpty() || QDir::isAbsolutePath(commandLine)
                                            ? commandLine
                                            : workingFolder() + '/' + commandLine,
                                        kListenerWaitMs);
    }
    if (delivery == CommandClient::Delivery::NobodyListened)
        tellRunningCopyDoesNotAnswer(environment, qtArguments);
    return 0;
}

}  // namespace

int runDorvane(const QString& commandLine, char* programName) {
    char* qtArguments[] = {programName, nullptr};
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const PlatformPaths paths(environment);

    SingleInstance instance(paths.runtimeFolder());
    if (!instance.IsFirstInstance())
        return handOver(instance, commandLine, environment, qtArguments);
    if (!hasDisplay(environment)) {
        // Qt would abort without a word a user could act on.
        std::fprintf(stderr,
                     "dorvane: there is no display to show the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); start it from your desktop, or under xvfb-run. "
                     "dorvane-cli works without one.\n");
        return 1;
    }

    QApplication application(qtArgumentCount, qtArguments);
    QApplication::setApplicationName(programTitle());
    // The desktop finds the window's name and icon through its desktop entry: the Wayland app
    // id and the X11 class name that entry.
    QGuiApplication::setDesktopFileName(applicationId());
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(windowFont());
    paths.ensureProgramFolder();
    // From here on, kill, a logout without a session manager and Ctrl+C close the program the
    // orderly way; the signals wait in a pipe until the window can take them.
    TerminationSignals termination;

    QtDialogs windowDialogs;
    const std::unique_ptr<Dialogs> testDialogs = TestWorldDialogs::fromEnvironment(environment);
    Dialogs& dialogs = testDialogs ? *testDialogs : windowDialogs;
    QtUserSettings userSettings;
    XdgAutostart autostart(paths.autostartFolder(), PlatformPaths::programPath());
    LogindRestart restart(environment);
    SystemClock clock;
    WorkStop workStop;
    workStop.alsoRequestedWhen([&termination] { return termination.hasArrived(); });
    BusyLock busyLock(paths.runtimeFolder() + '/' + BusyLock::fileName());
    workStop.setBusyLock(&busyLock);
    SqliteRegistryStore store(paths.programFile(QStringLiteral("registry.db")));
    FileManagerActions fileManagers(paths, FileManagerActions::installed(environment));
    ShellVerbRegistryStore shellVerbs(store, fileManagers);
    LeftAloneStores leftAloneStores;
    DesktopKeyProviders desktopLists(paths, leftAloneStores);
    ProviderRegistryStore registry(shellVerbs, desktopLists.all());
    DesktopWebSiteOpener webSite;
    QtClipboard systemClipboard;
    ClipboardManagers clipboardManagers(paths.dataHome(), paths.configHome());
    ClipboardWithHistories clipboard(systemClipboard, clipboardManagers);
    BrowserUrlCache urlCache(environment);
    ChromiumBrowserService browser(environment,
                                   paths.dataHome() + QStringLiteral("/dorvane/browser-profile"));
    browser.setClosedSessionMarker(paths.dataHome() +
                                   QStringLiteral("/dorvane/browser-closed-by-dorvane"));
    AppServices services{paths,
                         dialogs,
                         userSettings,
                         autostart,
                         restart,
                         clock,
                         registry,
                         clipboard,
                         urlCache,
                         [] { QCoreApplication::exit(0); },
                         &LoginDialog::passGate,
                         webSite,
                         PlatformPaths::programPath(),
                         browser,
                         workStop,
                         desktopLists.homePageWrites(),
                         leftAloneStores};

    MainWindow window(services, instance);
    windowDialogs.setParentWindow(&window);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window,
                     [&window] { window.closeWithoutQuestion(); });

    // Logging off or shutting down closes the window like any other way of closing, hidden or
    // not: the user is asked, and No keeps the session from ending. A session manager that
    // allows no question gets the closing without it, so that nothing is lost. During the login
    // nobody may answer for the program: the session ends as after Cancel, and nothing is saved.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager& manager) {
                         if (window.isAwaitingLogin())
                             return;
                         if (manager.allowsInteraction()) {
                             if (!window.close())
                                 manager.cancel();
                             manager.release();
                         } else {
                             window.closeWithoutQuestion();
                         }
                     });

    window.load();
    if (!window.isClosing()) {
        window.runCommandLineStep(commandLine);
        if (!window.finalShow())
            return 0;
    }
    // A closing that ended while loading asked the event loop to end before it ran; started
    // now, the loop would forget that and run on.
    const int status = window.hasClosed() ? 0 : QApplication::exec();
    instance.keepLockUntilExit();
    return status;
}
