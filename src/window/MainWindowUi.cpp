#include "window/MainWindowUi.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "platform/ProgramTitle.h"
#include "settings/LastScanText.h"
#include "settings/Options.h"
#include "views/Controls.h"
#include "views/KeyedStatusBar.h"
#include "views/WindowPanel.h"
#include "window/LabelButton.h"
#include "window/MainWindowUiSideBar.h"
#include "window/Panels.h"
#include "window/PanelsCommon.h"

// The resources live in a static library; they must be registered by name before first use.
static void registerWindowResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

// The main window is a plain widget, which assistive technology would take for a client area
// inside some other window; it is the program's window and says so.
QAccessibleInterface* mainWindowAccessibleFactory(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType() ||
        object->objectName() != QLatin1String("frmMainPrivacyProtect"))
        return nullptr;
    auto* window = static_cast<QWidget*>(object);
    return window->isWindow() ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

void installAccessibleFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(mainWindowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

namespace MainWindowUi {

namespace {

using Panels::twips;

constexpr int kStatusBarHeight = 17;  // 255 twips
const QColor kBackground(0xC5, 0xD3, 0xE2);

QFont windowFont() {
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font = QFontDatabase::hasFamily(tahoma)
                     ? QFont(tahoma)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(9);
    font.setBold(false);
    return font;
}

QWidget* addBackground(QWidget* window) {
    auto* background = new QWidget(window);
    background->setObjectName(QStringLiteral("pctMain"));
    background->setGeometry(0, 0, kWindowWidth, kWindowHeight - kStatusBarHeight);
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, kBackground);
    background->setPalette(palette);
    background->setAutoFillBackground(true);

    auto* banner = new QLabel(background);
    banner->setObjectName(QStringLiteral("imgBanner"));
    const QRect bannerRect(twips(2490), 0, twips(5400), twips(900));
    banner->setGeometry(bannerRect);
    banner->setPixmap(Panels::svgPixmap(QStringLiteral(":/banner.svg"), bannerRect.size(), window));
    banner->setAccessibleName(programTitle());
    return background;
}

void addWindowButtons(QWidget* background) {
    const QSize size(twips(1245), twips(285));
    const auto add = [&](const QString& name, const QString& caption, int left) {
        LabelButton* button = Panels::makeFaceButton(background, name, caption);
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        button->setFixedSize(size);
        button->move(twips(left), twips(5490));
        return button;
    };
    LabelButton* done = add(QStringLiteral("lblDone"), QStringLiteral("Minimize"), 4950);
    add(QStringLiteral("lblClose"), QStringLiteral("Close"), 6450);
    Panels::makeLineFrame(background,
                          {QStringLiteral("lineMainForm(1)"), QStringLiteral("lineMainForm(2)"),
                           QStringLiteral("lineMainForm(0)"), QStringLiteral("lineMainForm(3)")},
                          done);
}

void addStatusBar(QWidget* window) {
    auto* bar = new KeyedStatusBar(window);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setGeometry(0, kWindowHeight - kStatusBarHeight, kWindowWidth, kStatusBarHeight);
    bar->setAccessibleName(QStringLiteral("Status"));
    // A point smaller than the window, so that a long last-scan stamp and a large count still
    // fit the fixed width.
    QFont font = bar->font();
    font.setPointSizeF(8);
    bar->setFont(font);
    bar->addPanel(QStringLiteral("appname"), QStringLiteral("Click here to visit site"),
                  programTitle());
    bar->addPanel(QStringLiteral("lastscan"),
                  QStringLiteral("Date and Time of last clean of your PC"),
                  lastScanText(Options::kFirstLastScan), 1);
    bar->addPanel(QStringLiteral("popup"), QStringLiteral("Popup Blocking Status"),
                  QStringLiteral("Popup Blocker : OFF"));
    bar->addPanel(QStringLiteral("popupcount"), QStringLiteral("Popups Blocked"),
                  QStringLiteral("Blocked 0 Popups"));
}

void addTrayMenu(QWidget* window) {
    auto* menu = new QMenu(QStringLiteral("Popup"), window);
    menu->setObjectName(QStringLiteral("mnuPopupMenu"));
    const auto add = [menu](const QString& name, const QString& caption) {
        auto* action = new QAction(caption, menu);
        action->setObjectName(name);
        menu->addAction(action);
    };
    add(QStringLiteral("mnuCleanNow"), QStringLiteral("Clean Now"));
    menu->addSeparator();
    add(QStringLiteral("mnuCleanMyComputer"), QStringLiteral("Clean My Computer"));
    add(QStringLiteral("mnuSecurelyDeleteFiles"), QStringLiteral("Securely Delete Files"));
    add(QStringLiteral("mnuOpenProtectedBrowser"), QStringLiteral("Open Protected Browser"));
    menu->addSeparator();
    add(QStringLiteral("mnuShow"), QStringLiteral("Show ") + programTitle());
    add(QStringLiteral("mnuHide"), QStringLiteral("Hide ") + programTitle());
}

void addTimers(QWidget* window) {
    auto* ctrlSampler = new QTimer(window);
    ctrlSampler->setObjectName(QStringLiteral("tmrCheck"));
    ctrlSampler->setInterval(32);
    auto* homePageGuard = new QTimer(window);
    homePageGuard->setObjectName(QStringLiteral("TimerSetIEHomePage"));
    homePageGuard->setInterval(60000);
}

}  // namespace

void setup(QWidget* window) {
    registerWindowResources();
    installAccessibleFactoryOnce();
    window->setObjectName(QStringLiteral("frmMainPrivacyProtect"));
    window->setWindowTitle(programTitle());
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(kWindowWidth, kWindowHeight);
    window->setFont(windowFont());
    window->setPalette(Panels::windowPalette());
    window->setWindowIcon(
        QIcon(Panels::svgPixmap(QStringLiteral(":/dorvane.svg"), QSize(64, 64), window)));

    QWidget* background = addBackground(window);
    addSideBar(background);
    Panels::addCleaningPanels(background);
    Panels::addGeneralPanels(background);
    Panels::addPopupPanels(background);
    Panels::addFilesPanels(background);
    addWindowButtons(background);
    addStatusBar(window);
    addTrayMenu(window);
    addTimers(window);

    // What the window shows before anything else chooses: the welcome panel of group "General".
    background->findChild<QWidget*>(member("pctMenu", indexOf(SideBarGroup::General)))->raise();
    background->findChild<QWidget*>(member("pctInfo", indexOf(WindowPanel::Welcome)))->raise();
}

}  // namespace MainWindowUi
