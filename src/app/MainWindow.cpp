#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>

#include "app/AppNameLink.h"
#include "app/ClosingSequence.h"
#include "app/SingleInstance.h"
#include "binding/CleanPreviewPanel.h"
#include "binding/HomePagePanel.h"
#include "binding/KeepCookiesPanel.h"
#include "binding/OptionsBinder.h"
#include "binding/PasswordPanel.h"
#include "binding/PopupPanels.h"
#include "binding/SearchPanel.h"
#include "binding/SecureDeletePanel.h"
#include "binding/ShellPanel.h"
#include "browser/BrowserService.h"
#include "cleaning/CleanCategories.h"
#include "cleaning/CleanRun.h"
#include "cleaning/FolderCleaners.h"
#include "cleaning/RegistryCleaners.h"
#include "controls/HButton.h"
#include "controls/cSysTray.h"
#include "desktop/Autostart.h"
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "popup/IEEvents.h"
#include "popup/PopupBlocker.h"
#include "popup/PopupPolicy.h"
#include "session/DdeExecuteService.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "views/Controls.h"
#include "views/KeyedStatusBar.h"
#include "views/WindowViews.h"
#include "window/LabelButton.h"
#include "window/LabelButtonLook.h"
#include "window/MainWindowUi.h"

namespace {

// The panel each side-bar group button OBarButtons(n) brings to the front.
struct SideBarTarget {
    int button;
    WindowPanel panel;
};
constexpr SideBarTarget kSideBarTargets[] = {
    {11, WindowPanel::SecureDelete}, {14, WindowPanel::HomePage},
    {15, WindowPanel::Search},       {6, WindowPanel::Browser},
    {7, WindowPanel::Windows},       {8, WindowPanel::MediaPlayer},
    {2, WindowPanel::Password},      {3, WindowPanel::WhiteList},
    {4, WindowPanel::BlackList},     {5, WindowPanel::PopupConfiguration},
    {0, WindowPanel::AddUrls},
};
constexpr int kCleanNowButton = 10;

template <typename T>
int frontMember(const QWidget* parent, const char* array) {
    // Children are kept in stacking order, the front one last.
    const QObjectList& children = parent->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        const QString name = (*child)->objectName();
        if (qobject_cast<T*>(*child) && name.startsWith(QLatin1String(array) + '('))
            return name.mid(qstrlen(array) + 1).chopped(1).toInt();
    }
    return -1;
}

}  // namespace

MainWindow::MainWindow(AppServices& services, SingleInstance& instance)
    : m_services(services), m_instance(instance), m_passwords(services.paths.passwordFile()) {
    MainWindowUi::setup(this);
    m_statusBar = control<KeyedStatusBar>(this, QStringLiteral("StatusBar1"));
    m_options = std::make_unique<Options>();
    // Before any handler of the controls is connected: the settings follow a click first.
    m_optionsBinder = std::make_unique<OptionsBinder>(*this, *m_options, *m_statusBar);
    m_statusReport = std::make_unique<WidgetStatusReport>(*this);
    m_popupView = std::make_unique<WidgetPopupBlockerView>(*this, *m_statusBar);
    m_ie = std::make_unique<IEEvents>(services.browser);
    m_ie->setObjectName(QStringLiteral("IE"));
    m_popupBlocker = std::make_unique<PopupBlocker>(*m_popupView, *m_ie);
    m_popupPolicy = std::make_unique<PopupPolicy>(*m_popupBlocker, *m_options, *m_popupView);
    connectPopupBlockerToOptions();
    connect(m_ie.get(), &IEEvents::NewWindow, this,
            [this](BrowserPageRef& opener, BrowserPageRef& page, bool& cancel) {
                m_popupPolicy->NewWindow(opener, page, cancel);
            });
    m_popupPanels =
        std::make_unique<PopupPanels>(*this, *m_options, *m_popupBlocker, *m_popupPolicy, *m_ie,
                                      services.browser, services.dialogs);
    m_settings = std::make_unique<SettingsStore>(services.paths.programFolder(), *m_options,
                                                 services.dialogs);
    m_cleanRun = std::make_unique<CleanRun>(*this, *m_options, *m_statusReport, services.dialogs,
                                            services.restart, services.clock, services.workStop);
    m_passwordPanel = std::make_unique<PasswordPanel>(*this, m_passwords, services.dialogs);
    m_homePagePanel = std::make_unique<HomePagePanel>(*this, services.paths, services.registry,
                                                      services.dialogs, services.homePageWrites);
    RegistryCleaners::plugInto(*m_cleanRun, services.registry, *m_statusReport, services.clipboard);
    m_cleanRun->reportLeftAloneStores(services.leftAloneStores);
    FolderCleaners::plugInto(*m_cleanRun, services.paths, *m_statusReport,
                             services.leftAloneStores);
    m_keepCookiesPanel = std::make_unique<KeepCookiesPanel>(
        *this, services.urlCache, *m_statusReport, [this](WindowPanel panel) { showPanel(panel); },
        services.workStop);
    m_keepCookiesPanel->plugInto(*m_cleanRun);
    m_previewPanel = std::make_unique<CleanPreviewPanel>(
        *this, services, *m_cleanRun, m_keepCookiesPanel->keepCookies(),
        [this](Options::Box box) { return m_optionsBinder->caption(box); }, *m_statusReport,
        [this](WindowPanel panel) { showPanel(panel); });
    m_searchPanel = std::make_unique<SearchPanel>(
        *this, services.paths, services.dialogs, *m_statusReport,
        [this](WindowPanel panel) { showPanel(panel); }, services.workStop);
    m_secureDeletePanel = std::make_unique<SecureDeletePanel>(
        *this, services.dialogs, *m_statusReport, [this](WindowPanel panel) { showPanel(panel); },
        services.workStop);
    m_shellPanel = std::make_unique<ShellPanel>(*this, services);
    m_appNameLink = std::make_unique<AppNameLink>(*m_statusBar, services);
    m_closing = std::make_unique<ClosingSequence>(
        services.workStop, ClosingSequence::Steps{
                               .stopTakingCommands = [this] { m_instance.stopListening(); },
                               .removeTrayIcon = [this] { m_sysTray->setInTray(false); },
                               .saveSettings = [this] { m_settings->SaveSettings(); },
                               .switchBrowserTrackingOff =
                                   [this] {
                                       if (m_ie->Enabled())
                                           m_ie->setEnabled(false);
                                       // Closed the way the user would, so it keeps its session.
                                       m_services.browser.closeGracefully();
                                   },
                               .applyShellEntries = [this] { m_shellPanel->applyAtClose(); },
                               .quit = [this] { m_services.quit(); },
                           });

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_sysTray = new cSysTray(this);
    m_sysTray->setObjectName(QStringLiteral("SysTray"));
    LabelButtonLook::install(*this);
    connectSideBar();
    connectPanels();
    connectTrayMenu();
    connectStartUpBoxes();
    connect(&m_instance, &SingleInstance::commandLineReceived, this, &MainWindow::ParseCommand);
    showGroup(SideBarGroup::General);
    showPanel(WindowPanel::Welcome);
}

MainWindow::~MainWindow() = default;

void MainWindow::connectSideBar() {
    for (int i = 0; i < 3; ++i) {
        connect(control<HButton>(this, member("OBarGeneral", i)), &HButton::Click, this, [this] {
            showGroup(SideBarGroup::General);
            showPanel(WindowPanel::Welcome);
        });
        connect(control<HButton>(this, member("OBarConfig", i)), &HButton::Click, this,
                [this] { showGroup(SideBarGroup::Configuration); });
        connect(control<HButton>(this, member("OBarHelp", i)), &HButton::Click, this,
                [this] { showGroup(SideBarGroup::PopupBlocker); });
    }
    for (const SideBarTarget& target : kSideBarTargets) {
        connect(control<HButton>(this, member("OBarButtons", target.button)), &HButton::Click, this,
                [this, button = target.button] { onSideBarButton(button); });
    }
    connect(control<HButton>(this, member("OBarButtons", kCleanNowButton)), &HButton::Click, this,
            &MainWindow::CleanNow);
}

void MainWindow::onSideBarButton(int index) {
    if (index == 0)
        m_popupPanels->FillOpenBrowsers();
    if (index == 2)
        m_passwordPanel->showNoPasswordNotice();
    if (index == 14)
        m_homePagePanel->refresh();
    for (const SideBarTarget& target : kSideBarTargets) {
        if (target.button == index)
            showPanel(target.panel);
    }
    if (index == 6)
        m_keepCookiesPanel->fillIfEmpty();
}

void MainWindow::connectPanels() {
    auto onClick = [this](const char* name, auto handler) {
        connect(control<LabelButton>(this, QString::fromLatin1(name)), &LabelButton::clicked, this,
                handler);
    };
    onClick("lblCleanMyComputer", [this] { CleanNow(); });
    onClick("lblSecurelyDeleteFiles", [this] { showPanel(WindowPanel::SecureDelete); });
    onClick("lblPreviewClean", [this] { m_previewPanel->Preview(); });
    onClick("lblDone", [this] { putAway(); });
    onClick("lblClose", [this] { close(); });
    onClick("lblSelectAllIE", [this] {
        for (const Options::Box box : CleanCategories::browserBoxes())
            m_options->setTicked(box, true);
    });
}

void MainWindow::connectTrayMenu() {
    // Any mouse button pressed on the tray icon opens the menu where the pointer is.
    connect(m_sysTray, &cSysTray::MouseDown, this, [this] {
        control<QMenu>(this, QStringLiteral("mnuPopupMenu"))->popup(QCursor::pos());
    });
    auto onTriggered = [this](const char* name, auto handler) {
        connect(control<QAction>(this, QString::fromLatin1(name)), &QAction::triggered, this,
                handler);
    };
    onTriggered("mnuCleanNow", [this] {
        showWindow();
        CleanNow();
    });
    onTriggered("mnuCleanMyComputer", [this] { CleanNow(); });
    onTriggered("mnuSecurelyDeleteFiles", [this] { showPanel(WindowPanel::SecureDelete); });
    onTriggered("mnuOpenProtectedBrowser", [this] { m_popupPanels->openProtectedBrowser(); });
    onTriggered("mnuShow", [this] { showWindow(); });
    onTriggered("mnuHide", [this] { putAway(); });
}

// Every entry shows the window or works on its behalf; before the login none of them may.
// A disabled entry is shown greyed and cannot be triggered.
void MainWindow::setTrayMenuEnabled(bool enabled) {
    for (QAction* entry : control<QMenu>(this, QStringLiteral("mnuPopupMenu"))->actions())
        entry->setEnabled(enabled);
}

void MainWindow::connectStartUpBoxes() {
    for (int i = 0; i < 2; ++i) {
        connect(control<QCheckBox>(this, member("chkStartAtStartup", i)), &QCheckBox::stateChanged,
                this, [this, i] { onStartAtStartupClicked(i); });
        connect(control<QCheckBox>(this, member("chkCleanOnStartUp", i)), &QCheckBox::stateChanged,
                this, [this, i] { onCleanOnStartUpClicked(i); });
    }
}

// The settings switch the blocker (as the loading does), and the blocker switched by its button
// is kept in the settings.
void MainWindow::connectPopupBlockerToOptions() {
    m_popupBlocker->onSwitched([this](bool on) { m_options->setPopupBlockerOn(on); });
    connect(m_options.get(), &Options::popupBlockerOnChanged, this, [this](bool on) {
        if (on == m_popupBlocker->isOn())
            return;
        if (on)
            m_popupBlocker->StartPopupBlocker();
        else
            m_popupBlocker->StopPopupBlocker();
    });
}

namespace {

// Sets the other member of a start-up pair as ticked or not, raising its click on a change.
bool pairMemberTicked(QWidget* window, const char* pair, int member) {
    const bool ticked =
        control<QCheckBox>(window, ::member(pair, member))->checkState() == Qt::Checked;
    OptionsBinder::show(*control<QCheckBox>(window, ::member(pair, 1 - member)),
                        ticked ? Options::BoxState::Ticked : Options::BoxState::Unticked);
    return ticked;
}

}  // namespace

// Setting the other member raises its own click, so one click writes the entry and saves twice;
// the result is the same.
void MainWindow::onStartAtStartupClicked(int member) {
    const bool ticked = pairMemberTicked(this, "chkStartAtStartup", member);
    if (ticked)
        m_services.autostart.addEntry();
    else
        m_services.autostart.removeEntry();
    m_settings->SaveSettings();
}

void MainWindow::onCleanOnStartUpClicked(int member) {
    pairMemberTicked(this, "chkCleanOnStartUp", member);
}

void MainWindow::CleanNow() {
    m_cleanRun->CleanNow();
}

// Panels and side-bar groups lie on top of each other; the one in front is the one the user
// works with. The ones behind are disabled so that the keyboard and screen readers do not reach
// controls nobody can see.
void MainWindow::bringToFront(const char* array, int index) {
    const QString front = member(array, index);
    const QString prefix = QLatin1String(array) + '(';
    QWidget* widget = control<QWidget>(this, front);
    for (QObject* sibling : widget->parentWidget()->children()) {
        if (auto* other = qobject_cast<QWidget*>(sibling);
            other && other->objectName().startsWith(prefix))
            other->setEnabled(other == widget);
    }
    widget->raise();
}

void MainWindow::showPanel(WindowPanel panel) {
    bringToFront("pctInfo", indexOf(panel));
}

void MainWindow::showGroup(SideBarGroup group) {
    bringToFront("pctMenu", indexOf(group));
}

WindowPanel MainWindow::frontPanel() const {
    const QWidget* area = control<QWidget>(this, member("pctInfo", 0))->parentWidget();
    return static_cast<WindowPanel>(frontMember<QWidget>(area, "pctInfo"));
}

SideBarGroup MainWindow::frontGroup() const {
    const QWidget* bar = control<QWidget>(this, member("pctMenu", 0))->parentWidget();
    return static_cast<SideBarGroup>(frontMember<QWidget>(bar, "pctMenu"));
}

void MainWindow::putIconIntoTray() {
    m_sysTray->setTrayIcon(windowIcon());
    m_sysTray->setTrayTip(programTitle() + QStringLiteral(" is running."));
    m_sysTray->setInTray(true);
}

void MainWindow::showWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::setWindowEnabled(bool enabled) {
    setEnabled(enabled);
}

void MainWindow::setBusyPointer(bool busy) {
    if (busy == m_busyPointer)
        return;
    m_busyPointer = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::showCleanStatusPanel() {
    showPanel(WindowPanel::CleanStatus);
}

void MainWindow::refillKeepCookies() {
    m_keepCookiesPanel->refill();
}

void MainWindow::saveSettings() {
    m_settings->SaveSettings();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closing->isUnderway()) {
        event->accept();
        return;
    }
    // The protected browser runs on the user's own profile: closing it is said up front.
    const QString closing = m_services.browser.isRunning()
                                ? programTitle() + QStringLiteral(" and the protected browser")
                                : programTitle();
    const QString question = QStringLiteral("This will close ") + closing +
                             QStringLiteral(". Are you sure?\r\nPress Yes to continue.");
    if (!m_services.dialogs.question(question, programTitle(), DialogIcon::Critical)) {
        event->ignore();
        return;
    }
    event->accept();
    m_closing->begin();
}

void MainWindow::putAway() {
    // Without a notification area a hidden window could only come back by starting the program
    // again: it goes to the task bar instead.
    if (m_services.trayAvailable())
        hide();
    else
        showMinimized();
}

void MainWindow::closeWithoutQuestion() {
    m_closing->begin();
    hide();
}

bool MainWindow::isClosing() const {
    return m_closing->isUnderway();
}

bool MainWindow::hasClosed() const {
    return m_closing->isDone();
}
