#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSessionManager>

#include "app/AppServices.h"
#include "app/LoginDialog.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "platform/Autostart.h"
#include "platform/BrowserUrlCache.h"
#include "platform/ChromiumBrowserService.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileManagerActions.h"
#include "platform/PlatformPaths.h"
#include "platform/ShellVerbRegistryStore.h"
#include "platform/SqliteRegistryStore.h"
#include "platform/SystemRestart.h"
#include "platform/UserSettings.h"
#include "platform/WebSiteOpener.h"

QString commandLineText(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments.join(' ');
}

namespace {

// Qt sees only the program's name, so none of its own options is taken from the command line.
int qtArgumentCount = 1;

QFont windowFont() {
    const QString family = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                               ? QStringLiteral("Tahoma")
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return QFont(family, 9);
}

// How long a later copy waits for the running one to listen.
constexpr int kListenerWaitMs = 10000;

}  // namespace

int runDorvane(const QString& commandLine, char* programName) {
    char* qtArguments[] = {programName, nullptr};
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const PlatformPaths paths(environment);

    SingleInstance instance(paths.runtimeFolder());
    if (!instance.IsFirstInstance()) {
        QCoreApplication core(qtArgumentCount, qtArguments);
        // The running copy has another working folder: a relative path is made whole here. A
        // file manager starts one copy per chosen file at once, so the first copy may still be
        // building its window: its listening is waited for a while.
        instance.SendCommandLine(commandLine.isEmpty() || QDir::isAbsolutePath(commandLine)
                                     ? commandLine
                                     : QDir::current().absoluteFilePath(commandLine),
                                 kListenerWaitMs);
        return 0;
    }

    QApplication application(qtArgumentCount, qtArguments);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(windowFont());
    paths.ensureProgramFolder();

    QtDialogs dialogs;
    QtUserSettings userSettings;
    XdgAutostart autostart(paths.autostartFolder(), PlatformPaths::programPath());
    LogindRestart restart(environment);
    SystemClock clock;
    SqliteRegistryStore store(paths.programFile(QStringLiteral("registry.db")));
    FileManagerActions fileManagers(paths, FileManagerActions::installed(environment));
    ShellVerbRegistryStore registry(store, fileManagers);
    DesktopWebSiteOpener webSite;
    QtClipboard clipboard;
    BrowserUrlCache urlCache(environment);
    ChromiumBrowserService browser(environment,
                                   paths.dataHome() + QStringLiteral("/dorvane/browser-profile"));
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
                         browser};

    MainWindow window(services, instance);
    dialogs.setParentWindow(&window);

    // Logging off or shutting down closes the window like any other way of closing, hidden or
    // not: the user is asked, and No keeps the session from ending. During the login nobody may
    // answer for the program: the session ends as after Cancel, and nothing is saved.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager& manager) {
                         if (window.isAwaitingLogin())
                             return;
                         if (manager.allowsInteraction()) {
                             if (!window.close())
                                 manager.cancel();
                             manager.release();
                         }
                     });

    window.load();
    window.runCommandLineStep(commandLine);
    if (!window.finalShow())
        return 0;
    return QApplication::exec();
}
