#pragma once

#include <memory>

#include <QStringList>
#include <QWidget>

#include "app/HeldPaths.h"
#include "binding/AppServices.h"
#include "cleaning/CleanRunWindow.h"
#include "settings/PasswordStore.h"
#include "views/WindowPanel.h"

class AppNameLink;
class CleanPreviewPanel;
class CleanRun;
class ClosingSequence;
class DdeExecuteService;
class HomePagePanel;
class IEEvents;
class KeepCookiesPanel;
class SearchPanel;
class SecureDeletePanel;
class ShellPanel;
class cSysTray;
class KeyedStatusBar;
class Options;
class OptionsBinder;
class PasswordPanel;
class PopupBlocker;
class PopupPanels;
class PopupPolicy;
class SettingsStore;
class SingleInstance;
class WidgetPopupBlockerView;
class WidgetStatusReport;

// The program's main window: side bar, panels, status bar, tray menu and the closing sequence.
// Its controls are built by MainWindowUi and found by name; the logic sits in the classes it
// hands them to.
class MainWindow : public QWidget, public CleanRunWindow {
    Q_OBJECT
  public:
    MainWindow(AppServices& services, SingleInstance& instance);
    ~MainWindow() override;

    // The start-up: the loading sequence, the command-line step and the final show.
    void load();
    void runCommandLineStep(const QString& commandLine);
    // False when the user cancelled the login: the program then ends without saving.
    bool finalShow();

    // The closing sequence without its question: a termination signal, a logout that allows
    // no question.
    void closeWithoutQuestion();
    // The closing sequence has begun; it may still be waiting for long work to stop.
    bool isClosing() const;
    // The closing sequence is over and the end of the program has been asked for.
    bool hasClosed() const;

    // A command line handed over by a later copy. While the login is still to come it is only
    // held, and listed once the login has succeeded.
    void ParseCommand(const QString& command);
    // True from the loading of a window behind a password until the login has succeeded:
    // meanwhile nothing of the window is shown and nothing is done on the user's behalf.
    bool isAwaitingLogin() const { return m_awaitingLogin; }
    void CleanNow();

    // Brings a panel or a side-bar group to the front.
    void showPanel(WindowPanel panel);
    void showGroup(SideBarGroup group);
    WindowPanel frontPanel() const;
    SideBarGroup frontGroup() const;

    Options& options() { return *m_options; }
    SettingsStore& settings() { return *m_settings; }
    CleanRun& cleanRun() { return *m_cleanRun; }
    PopupBlocker& popupBlocker() { return *m_popupBlocker; }
    PopupPolicy& popupPolicy() { return *m_popupPolicy; }
    IEEvents& ie() { return *m_ie; }

    // CleanRunWindow
    void setWindowEnabled(bool enabled) override;
    void setBusyPointer(bool busy) override;
    void showCleanStatusPanel() override;
    void refillKeepCookies() override;
    void saveSettings() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void connectSideBar();
    void connectPanels();
    void connectTrayMenu();
    void connectStartUpBoxes();
    void connectPopupBlockerToOptions();
    void onSideBarButton(int index);
    void onStartAtStartupClicked(int member);
    void onCleanOnStartUpClicked(int member);
    void showWindow();
    // Minimize and Hide: to the tray where there is one, else to the task bar.
    void putAway();
    void putIconIntoTray();
    void startExecuteService();
    void setTrayMenuEnabled(bool enabled);
    void openAfterLogin();
    void bringToFront(const char* array, int index);

    AppServices& m_services;
    SingleInstance& m_instance;
    KeyedStatusBar* m_statusBar = nullptr;
    std::unique_ptr<Options> m_options;
    std::unique_ptr<OptionsBinder> m_optionsBinder;
    std::unique_ptr<WidgetStatusReport> m_statusReport;
    std::unique_ptr<WidgetPopupBlockerView> m_popupView;
    std::unique_ptr<IEEvents> m_ie;
    std::unique_ptr<PopupBlocker> m_popupBlocker;
    std::unique_ptr<PopupPolicy> m_popupPolicy;
    std::unique_ptr<PopupPanels> m_popupPanels;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<CleanRun> m_cleanRun;
    PasswordStore m_passwords;
    std::unique_ptr<PasswordPanel> m_passwordPanel;
    std::unique_ptr<HomePagePanel> m_homePagePanel;
    std::unique_ptr<SecureDeletePanel> m_secureDeletePanel;
    std::unique_ptr<KeepCookiesPanel> m_keepCookiesPanel;
    std::unique_ptr<CleanPreviewPanel> m_previewPanel;
    std::unique_ptr<SearchPanel> m_searchPanel;
    std::unique_ptr<DdeExecuteService> m_ddeService;
    std::unique_ptr<ShellPanel> m_shellPanel;
    std::unique_ptr<AppNameLink> m_appNameLink;
    std::unique_ptr<ClosingSequence> m_closing;
    cSysTray* m_sysTray = nullptr;
    bool m_busyPointer = false;
    bool m_awaitingLogin = false;
    bool m_cleanAfterLogin = false;
    HeldPaths m_heldCommands;
};
