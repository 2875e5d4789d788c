// The start-up of the main window: the loading sequence, the command-line step and the final
// show, in the order the program has always followed.
#include <utility>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QScreen>

#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "binding/HomePagePanel.h"
#include "binding/SearchPanel.h"
#include "binding/SecureDeletePanel.h"
#include "binding/ShellPanel.h"
#include "controls/HButton.h"
#include "controls/cSysTray.h"
#include "desktop/LeftoverTemporaries.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "session/DdeExecuteService.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "views/Controls.h"
#include "views/KeyedStatusBar.h"
#include "window/LabelButtonLook.h"

Q_LOGGING_CATEGORY(lcStartup, "dorvane.startup", QtWarningMsg)

void MainWindow::load() {
    // This copy holds the instance lock: no save of ours is under way.
    removeLeftoverTemporaryFiles(m_services.paths);
    // Behind a password the window takes command lines from the start, but holds them, and
    // answers on the session bus only once the user has logged in.
    m_awaitingLogin = m_passwords.isPasswordStored();
    setTrayMenuEnabled(!m_awaitingLogin);
    m_instance.startListening();
    if (!m_awaitingLogin)
        startExecuteService();

    setWindowTitle(programTitle());
    control<QLabel>(this, member("lblHeading", indexOf(WindowPanel::Welcome)))
        ->setText(QStringLiteral("Welcome to ") + programTitle());
    m_shellPanel->load();
    m_statusBar->setPanelText(QStringLiteral("appname"), programTitle());
    m_searchPanel->CheckFileExists();
    m_searchPanel->FillPatternList();

    // Visible but not usable while the rest of the loading runs; behind a password it stays
    // hidden until the login.
    setWindowEnabled(false);
    setBusyPointer(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!m_passwords.isPasswordStored())
        show();

    LabelButtonLook::hideInitialFrames(*this);
    m_settings->LoadSettings();
    // The run asks its questions and works on the user's files: behind a password it waits for
    // the login.
    if (m_options->isTicked(Options::Box::CleanOnStartup)) {
        if (m_awaitingLogin)
            m_cleanAfterLogin = true;
        else
            CleanNow();
    }
    // Closed while the clean at start-up ran: the closing sequence ends the program, nothing of
    // the loading is left to do.
    if (isClosing())
        return;
    putIconIntoTray();
    for (int button : {2, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15, 0})
        control<HButton>(this, member("OBarButtons", button))->Refresh();

    setWindowEnabled(true);
    setBusyPointer(false);
    m_searchPanel->CheckFileExists();
    m_homePagePanel->refresh();

    showGroup(SideBarGroup::General);
    showPanel(WindowPanel::Welcome);
}

void MainWindow::runCommandLineStep(const QString& commandLine) {
    if (m_awaitingLogin) {
        m_heldCommands.hold(commandLine);
        return;
    }
    m_secureDeletePanel->listHandedPath(commandLine);
}

bool MainWindow::finalShow() {
    if (!m_services.login(m_passwords, m_services.dialogs)) {
        // What was handed over meanwhile goes with the program.
        m_heldCommands.clear();
        m_sysTray->setInTray(false);
        m_instance.stopListening();
        m_instance.ReleaseInstanceMutex();
        return false;
    }
    showWindow();
    if (m_awaitingLogin)
        openAfterLogin();
    qCDebug(lcStartup) << "window ready";
    return true;
}

// What waited for the login, in the order of the start-up: the bus, the tray menu, the clean at
// start-up, then the paths handed over (the program's own command line first).
void MainWindow::openAfterLogin() {
    m_awaitingLogin = false;
    startExecuteService();
    setTrayMenuEnabled(true);
    if (std::exchange(m_cleanAfterLogin, false))
        CleanNow();
    if (isClosing())
        return;
    for (const QString& command : m_heldCommands.take())
        ParseCommand(command);
    if (const QString refused = m_heldCommands.takeRefusedMessage(); !refused.isEmpty())
        m_services.dialogs.information(refused, programTitle(), DialogIcon::Warning);
}

void MainWindow::ParseCommand(const QString& command) {
    if (m_awaitingLogin) {
        // An empty command line only asks for the window, which the login shows anyway.
        m_heldCommands.hold(command);
        qCDebug(lcStartup) << "command line held until the login";
        return;
    }
    m_secureDeletePanel->listHandedPath(command);
    showWindow();
}

void MainWindow::startExecuteService() {
    if (!m_ddeService)
        m_ddeService = std::make_unique<DdeExecuteService>(m_services.dialogs);
}
