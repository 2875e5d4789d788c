#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include "controls/HButton.h"

#include "views/KeyedStatusBar.h"
#include "window/LabelButton.h"
#include "window/MainWindowUi.h"

namespace {

QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The visible text of a control, with Qt's "&&" shown as the "&" it stands for.
QString shownText(const QAbstractButton* button) {
    return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

bool isPictureUnderLabel(const QWidget* a, const QWidget* b) {
    const auto* button = qobject_cast<const LabelButton*>(a);
    const auto* picture = qobject_cast<const QLabel*>(b);
    if (button == nullptr) {
        button = qobject_cast<const LabelButton*>(b);
        picture = qobject_cast<const QLabel*>(a);
    }
    return button != nullptr && picture != nullptr && !picture->pixmap().isNull() &&
           button->geometry() == picture->geometry();
}

bool takesPlace(const QWidget* widget, const QWidget* container) {
    return widget->isVisibleTo(container) || widget->sizePolicy().retainSizeWhenHidden();
}

}  // namespace

class TestMainWindowUi : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void windowFrame();
    void controlHasContractedTypeAndCaption_data();
    void controlHasContractedTypeAndCaption();
    void panelHeading_data();
    void panelHeading();
    void geometryInPixels_data();
    void geometryInPixels();
    void statusBarPanels_data();
    void statusBarPanels();
    void trayMenuItemsInOrder();
    void timersAreCreatedStopped();
    void initialChoice_data();
    void initialChoice();
    void hiddenAtStart();
    void optionGroupsAreIndependent();
    void textControlsHaveAccessibleNames();
    void panelControlsStayInsideWithoutOverlap_data();
    void panelControlsStayInsideWithoutOverlap();
    void textsAreNotCutOff();
    void statusBoxScrollsALongText();
    void headerControlsStayInsideWithoutOverlap();

    void labelButtonClick_data();
    void labelButtonClick();
    void labelButtonIsAnAccessiblePushButton();
    void statusBarUnknownKey();

  private:
    template <typename T = QObject>
    T* control(const QString& name) const {
        return m_window->findChild<T*>(name);
    }

    std::unique_ptr<QWidget> m_window;
};

void TestMainWindowUi::initTestCase() {
    m_window = std::make_unique<QWidget>();
    MainWindowUi::setup(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindowUi::windowFrame() {
    QCOMPARE(m_window->objectName(), QStringLiteral("frmMainPrivacyProtect"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Dorvane"));
    QCOMPARE(m_window->size(), QSize(531, 409));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!m_window->windowIcon().isNull());
}

void TestMainWindowUi::controlHasContractedTypeAndCaption_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");  // null: not a caption-carrying control
    const auto row = [](const QString& name, const char* type, const QString& caption = {}) {
        QTest::newRow(qPrintable(name)) << QString::fromLatin1(type) << caption;
    };
    row("pctMain", "QWidget");
    for (int g = 0; g < 3; ++g) {
        row(indexed("pctMenu", g), "QWidget");
        row(indexed("OBarGeneral", g), "HButton", "General");
        row(indexed("OBarConfig", g), "HButton", "Configuration");
        row(indexed("OBarHelp", g), "HButton", "Popup Blocker Settings");
    }
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17}) {
        row(indexed("pctInfo", n), "QWidget");
    }
    const QList<std::pair<int, const char*>> sideBar = {{10, " Clean Now"},
                                                        {11, " Secure Delete"},
                                                        {14, " Set Home Page"},
                                                        {15, " Search & Delete Files"},
                                                        {6, " Surfing Files"},
                                                        {7, " Windows Files"},
                                                        {8, " Media Player & Kazaa"},
                                                        {2, " Password"},
                                                        {3, "White List URLs"},
                                                        {4, "Black List URLs"},
                                                        {5, "Configure"},
                                                        {0, "Add URLs"}};
    for (const auto& [index, caption] : sideBar) {
        row(indexed("OBarButtons", index), "HButton", caption);
    }

    row("chkIEDeleteAutocompleteFormData", "QCheckBox",
        "Delete Internet Explorer Autocomplete Form Data and Password");
    row("chkIEDeleteInternetExplorerCache", "QCheckBox",
        "Delete Internet Explorer Cache(Temporary IE Files)");
    row("chkIEDeleteInternetExplorerCookies", "QCheckBox", "Delete Internet Explorer Cookies");
    row("chkIEDeleteInternetExplorerTypedUrls", "QCheckBox",
        "Delete Internet Explorer Typed URL History");
    row("chkIEDeleteInternetExplorerVisitedURL", "QCheckBox",
        "Delete Internet Explorer Visited URL History");
    row("chkDeleteInternetExplorerDownloadFolder", "QCheckBox",
        "Delete Internet Explorer Download Folder");
    row("chkWindowsClearClipboard", "QCheckBox", "Delete Windows Clipboard");
    row("chkWindowsDeleteRecentDocumentList", "QCheckBox",
        "Delete Recent Document List (Start -> Documents)");
    row("chkWindowsDeleteRunHistory", "QCheckBox", "Delete Run History (Start -> Run)");
    row("chkWindowsEmptyRecycleBin", "QCheckBox", "Empty Recycle Bin");
    row("chkWindowsDeleteFindHistory", "QCheckBox",
        "Delete Find History (Start -> Find Files/Folders)");
    row("chkMPClearRecentFiles", "QCheckBox", "Clear Recent Files in Media Player");
    row("chkMPClearRecentPlayList", "QCheckBox", "Clear Recent Playlist In Media Player");
    row("chkMPDisableRecentFiles", "QCheckBox", "Disable Recent Files in Media Player");
    row("chkMPDisableSendUserIdentifier", "QCheckBox",
        "Disable Send User Identifier in Media Player");
    row("chkKazaaRecentFiles", "QCheckBox", "Clean Recent Kazaa Files");
    row("chkKazaaSearches", "QCheckBox", "Clean Kazaa Searches");
    for (int i = 0; i < 2; ++i) {
        row(indexed("chkStartAtStartup", i), "QCheckBox",
            "Start Automatically when windows starts");
        row(indexed("chkCleanOnStartUp", i), "QCheckBox",
            "Cleanup the system automatically on startup");
    }
    row("chkEnableCTRAllow", "QCheckBox", "Enable popups if CTR button is pressed.");
    row("chkVerifyShred", "QCheckBox", "Verify by reading back");
    row("chkAddToIEToolbar", "QCheckBox", "Add Tessivo to Internet Explorer's Toolbar.");
    row("chkAddToRightClickMenu", "QCheckBox", "Add Tessivo to Right Click Context menu.");
    row("chkAutoClean", "QCheckBox", "Clean Automatically");

    row("optPopupOption(0)", "QRadioButton", "Simple Blocker");
    row("optPopupOption(1)", "QRadioButton", "Normal Blocker");
    row("optPopupOption(2)", "QRadioButton", "Strict Security");
    row("optBlockingRule(0)", "QRadioButton", "Block/Allow from this site");
    row("optBlockingRule(1)", "QRadioButton", "Block/Allow from this URL only");
    row("optWhiteList", "QRadioButton", "White List");
    row("optBlackList", "QRadioButton", "Black List");

    row("cmdAllowPopupsAdd", "QPushButton", "&Add");
    row("cmdAllowPopupsRemove", "QPushButton", "&Remove");
    row("cmdBlockPopupsAdd", "QPushButton", "&Add");
    row("cmdBlockPopupsRemove", "QPushButton", "&Remove");
    row("cmdAddURL", "QPushButton", "Add URL");
    row("cmdChangePopupStatus", "QPushButton", "&Activate Popup Blocker");
    row("cmdOpenProtectedBrowser", "QPushButton", "Open Protected Browser");

    row("txtPasswordOld", "QLineEdit");
    row("txtPasswordNew", "QLineEdit");
    row("txtPasswordRe", "QLineEdit");
    row("txtAllowPopups", "QLineEdit");
    row("txtBlockPopups", "QLineEdit");
    row("txtHomeURL", "QLineEdit");
    row("txtPattern", "QLineEdit");

    row("lstKeepCookies", "QListWidget");
    row("List1", "QListWidget");
    row("lstWhiteListURLs", "QTreeWidget");
    row("lstBlockPopups", "QTreeWidget");
    row("lstPattern", "QTreeWidget");
    row("lvwOpenBrowsers", "QTreeWidget");
    row("LV1", "QTreeWidget");
    row("msfgFileToDelete", "QTableWidget");

    const QList<std::pair<const char*, const char*>> labelButtons = {
        {"lblCleanMyComputer", "Clean My Computer"},
        {"lblSecurelyDeleteFiles", "Securely Delete Files"},
        {"lblDone", "Minimize"},
        {"lblClose", "Close"},
        {"lblSelectAllIE", "Select All"},
        {"lblKeepCookies", "Keep Cookies"},
        {"lblKeepCookiesSelectAll", "Select All"},
        {"lblKeepCookiesKeep", "Keep Cookies"},
        {"lblSavePassword", "Save Password"},
        {"lblSave", "Save"},
        {"lblUseBlank", "Use Blank"},
        {"lbladd", "Add"},
        {"lblModify", "Modify"},
        {"lblRemove", "Remove"},
        {"lblstart", "Start File Search"},
        {"lblDelete", "Clean"},
        {"lblCancel", "Cancel"},
        {"lblBrowseFileToDelete", "Browse"},
        {"lblRemoveFileToDelete", "Remove"},
        {"lblDeleteNow", "Delete Now"},
        {"lblPreview", "Preview"}};
    for (const auto& [name, caption] : labelButtons) {
        row(name, "LabelButton", caption);
    }
    row("scrProgressIndicator", "QScrollArea");
    row("lblProgressIndicator", "QLabel", "Cleaning Status\r\n");
    row("lblDateOfLastScan", "QLabel", "12 Jan 2003");
    row("lblNumberOfFilesDeleted", "QLabel", "0");
    row("lblnopass", "QLabel", "No Old Password");
    row("lblPopupBlockerStatus", "QLabel", "Popup Blocker is OFF");
    row("lblFileSearchProgress", "QLabel", "Welcome to file search");
    row("lblFilesFound", "QLabel", "Files Found: 0");
    row("lblSpaceWasted", "QLabel", "Disk Space: 0 MB");

    for (const char* picture :
         {"imgSelectAllIE", "imgKeepAllCookies", "imgKeepCookiesKeep", "imgKeepCookiesSelectAll",
          "imgSavePassword", "imgAdd", "imgModify", "imgRemove", "imgStart", "imgDelete",
          "imgCancel", "imgCleanMyComputer", "imgSecurelyDeleteFiles", "cmdsave", "cmdUseBlank",
          "imgPreview"}) {
        row(picture, "QLabel");
    }

    for (int i = 0; i < 4; ++i) {
        row(indexed("lineMainForm", i), "QFrame");
        row(indexed("linePassword", i), "QFrame");
        row(indexed("lineDelete", i), "QFrame");
        row(indexed("lineRegister", i + 4), "QFrame");
        row(indexed("lineCleanStatus", i), "QFrame");
    }
    for (int i = 0; i < 8; ++i) {
        row(indexed("lineIE", i), "QFrame");
    }
    for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}) {
        row(QStringLiteral("Line%1").arg(i), "QFrame");
    }

    row("tmrCheck", "QTimer");
    row("TimerSetIEHomePage", "QTimer");
    row("StatusBar1", "KeyedStatusBar");
    row("mnuPopupMenu", "QMenu");
}

void TestMainWindowUi::controlHasContractedTypeAndCaption() {
    QFETCH(QString, className);
    QFETCH(QString, caption);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QList<QObject*> found = m_window->findChildren<QObject*>(name);
    QCOMPARE(found.size(), 1);
    QObject* object = found.first();
    QVERIFY2(object->inherits(qPrintable(className)), object->metaObject()->className());
    if (className == QLatin1String("QLabel")) {
        QVERIFY2(!object->inherits("LabelButton"), "a plain label must not act as a button");
    }
    if (caption.isNull()) {
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        QCOMPARE(shownText(button), caption);
    } else if (auto* hover = qobject_cast<HButton*>(object)) {
        QCOMPARE(hover->Caption(), caption);
    } else {
        QCOMPARE(qobject_cast<QLabel*>(object)->text(), caption);
    }
}

void TestMainWindowUi::panelHeading_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    const auto row = [](int panel, const char* title, const char* subtitle) {
        QTest::addRow("%d", panel)
            << panel << QString::fromLatin1(title) << QString::fromLatin1(subtitle);
    };
    row(0, "Internet Explorer...", "Delete all tracks of your browsing");
    row(1, "Windows...", "Delete All Traces From Your Operating System");
    row(2, "Media Player...", "Clean your privacy files from media player...");
    row(3, "Add URLs to the list", "These are the browser windows that are open right now.");
    row(5, "Password Settings...", "Secure your configurations with a password");
    row(6, "White List URLs", "Popups will NOT be blocked for these urls");
    row(7, "Black List URLs", "All popups from these urls will ALWAYS be blocked");
    row(8, "Configure Popup", "These setting will affect how the system blocks popups");
    row(10, "Keep these cookies", "Select the cookies that you donot want to delete");
    row(11, "System Clean Status", "All the files that compromise your security are being cleaned");
    row(12, "Secure Delete...", "Permanently delete files from your PC");
    row(13, "Welcome to Dorvane", "Please select an option from the functions below");
    row(15, " Set Home Page of Internet Explorer",
        "Ensure that the Internet Explorer's home page is not hijacked.");
    row(16, " Secured Search and Delete Files",
        "Search files on your computer and  Delete Securely");
    row(17, " Search Results", "You Can Select And Delete Files");
}

void TestMainWindowUi::panelHeading() {
    QFETCH(int, panel);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QWidget* info = control<QWidget>(indexed("pctInfo", panel));
    QVERIFY(info != nullptr);
    auto* heading = info->findChild<QLabel*>(indexed("lblHeading", panel));
    auto* subHeading = info->findChild<QLabel*>(indexed("lblSubHeading", panel));
    QVERIFY(heading != nullptr && subHeading != nullptr);
    QCOMPARE(heading->text(), title);
    QCOMPARE(subHeading->text(), subtitle);
    QVERIFY(heading->font().bold());
    QVERIFY(subHeading->font().pointSizeF() < heading->font().pointSizeF());
}

void TestMainWindowUi::geometryInPixels_data() {
    QTest::addColumn<QRect>("geometry");  // in the parent, twips / 15
    QTest::newRow("pctMain") << QRect(0, 0, 531, 392);
    QTest::newRow("imgBanner") << QRect(166, 0, 360, 60);
    QTest::newRow("pctMenu(1)") << QRect(2, 2, 159, 385);
    QTest::newRow("pctInfo(17)") << QRect(168, 62, 357, 299);
    QTest::newRow("lblDone") << QRect(330, 366, 83, 19);
    QTest::newRow("lblClose") << QRect(430, 366, 83, 19);
    QTest::newRow("StatusBar1") << QRect(0, 392, 531, 17);
    QTest::newRow("OBarConfig(0)") << QRect(2, 330, 155, 25);
    QTest::newRow("OBarHelp(0)") << QRect(2, 356, 155, 25);
    QTest::newRow("OBarHelp(2)") << QRect(2, 52, 155, 25);
    QTest::newRow("OBarButtons(15)") << QRect(7, 188, 145, 49);
    QTest::newRow("OBarButtons(2)") << QRect(7, 220, 145, 49);
    QTest::newRow("OBarButtons(0)") << QRect(7, 248, 145, 49);
    QTest::newRow("shpHeader(5)") << QRect(0, 0, 357, 41);
}

void TestMainWindowUi::geometryInPixels() {
    QFETCH(QRect, geometry);
    auto* widget = control<QWidget>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), geometry);
}

void TestMainWindowUi::statusBarPanels_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("text");
    QTest::newRow("appname") << "appname"
                             << "Click here to visit site"
                             << "Dorvane";
    QTest::newRow("lastscan") << "lastscan"
                              << "Date and Time of last clean of your PC"
                              << "Last scan on 12 Jan 2003";
    QTest::newRow("popup") << "popup"
                           << "Popup Blocking Status"
                           << "Popup Blocker : OFF";
    QTest::newRow("popupcount") << "popupcount"
                                << "Popups Blocked"
                                << "Blocked 0 Popups";
}

void TestMainWindowUi::statusBarPanels() {
    QFETCH(QString, key);
    QFETCH(QString, toolTip);
    QFETCH(QString, text);
    auto* bar = control<KeyedStatusBar>(QStringLiteral("StatusBar1"));
    QCOMPARE(bar->keys(), QStringList({"appname", "lastscan", "popup", "popupcount"}));
    QLabel* panel = bar->panel(key);
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->objectName(), key);
    QCOMPARE(panel->toolTip(), toolTip);
    QCOMPARE(bar->panelText(key), text);
}

void TestMainWindowUi::trayMenuItemsInOrder() {
    auto* menu = control<QMenu>(QStringLiteral("mnuPopupMenu"));
    QCOMPARE(menu->title(), QStringLiteral("Popup"));
    QVERIFY(!menu->isVisible());
    QStringList items;
    for (const QAction* action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->objectName() + QLatin1Char('=') + action->text());
    }
    QCOMPARE(items,
             QStringList({"mnuCleanNow=Clean Now", "-", "mnuCleanMyComputer=Clean My Computer",
                          "mnuSecurelyDeleteFiles=Securely Delete Files",
                          "mnuOpenProtectedBrowser=Open Protected Browser", "-",
                          "mnuShow=Show Dorvane", "mnuHide=Hide Dorvane"}));
}

void TestMainWindowUi::timersAreCreatedStopped() {
    auto* check = control<QTimer>(QStringLiteral("tmrCheck"));
    auto* homePage = control<QTimer>(QStringLiteral("TimerSetIEHomePage"));
    QCOMPARE(check->interval(), 32);
    QCOMPARE(homePage->interval(), 60000);
    QVERIFY(!check->isActive());
    QVERIFY(!homePage->isActive());
}

void TestMainWindowUi::initialChoice_data() {
    QTest::addColumn<bool>("checked");
    for (const char* name : {"chkIEDeleteInternetExplorerCache",
                             "chkIEDeleteInternetExplorerCookies",
                             "chkIEDeleteInternetExplorerTypedUrls",
                             "chkIEDeleteInternetExplorerVisitedURL",
                             "chkDeleteInternetExplorerDownloadFolder",
                             "chkIEDeleteAutocompleteFormData",
                             "chkWindowsDeleteRecentDocumentList",
                             "chkWindowsDeleteRunHistory",
                             "chkWindowsDeleteFindHistory",
                             "chkWindowsEmptyRecycleBin",
                             "chkWindowsClearClipboard",
                             "chkMPClearRecentPlayList",
                             "chkMPClearRecentFiles",
                             "chkMPDisableRecentFiles",
                             "chkMPDisableSendUserIdentifier",
                             "chkKazaaRecentFiles",
                             "chkKazaaSearches",
                             "chkStartAtStartup(0)",
                             "chkStartAtStartup(1)",
                             "chkCleanOnStartUp(0)",
                             "chkCleanOnStartUp(1)",
                             "chkAutoClean",
                             "optPopupOption(0)",
                             "optPopupOption(2)",
                             "optBlockingRule(1)",
                             "optWhiteList"}) {
        QTest::newRow(name) << false;
    }
    for (const char* name : {"chkEnableCTRAllow", "chkAddToIEToolbar", "chkAddToRightClickMenu",
                             "optPopupOption(1)", "optBlockingRule(0)", "optBlackList"}) {
        QTest::newRow(name) << true;
    }
}

void TestMainWindowUi::initialChoice() {
    QFETCH(bool, checked);
    auto* button = control<QAbstractButton>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(button != nullptr);
    QCOMPARE(button->isChecked(), checked);
}

void TestMainWindowUi::hiddenAtStart() {
    QVERIFY(!control<QWidget>(QStringLiteral("lblnopass"))->isVisibleTo(m_window.get()));
    QVERIFY(!control<QWidget>(QStringLiteral("List1"))->isVisibleTo(m_window.get()));
    for (QFrame* frame : m_window->findChildren<QFrame*>()) {
        if (frame->objectName().startsWith(QLatin1String("line"), Qt::CaseInsensitive)) {
            QVERIFY2(!frame->isVisibleTo(m_window.get()), qPrintable(frame->objectName()));
        }
    }
    // What the window shows before the start-up chooses: group "General" and the welcome panel.
    const QList<QObject*> layers = control<QWidget>(QStringLiteral("pctMain"))->children();
    QVERIFY(layers.indexOf(control(QStringLiteral("pctInfo(13)"))) >
            layers.indexOf(control(QStringLiteral("pctInfo(17)"))));
    QVERIFY(layers.indexOf(control(QStringLiteral("pctMenu(0)"))) >
            layers.indexOf(control(QStringLiteral("pctMenu(2)"))));
}

void TestMainWindowUi::optionGroupsAreIndependent() {
    QWidget window;
    MainWindowUi::setup(&window);
    const auto option = [&window](const char* name) {
        return window.findChild<QRadioButton*>(QString::fromLatin1(name));
    };
    option("optWhiteList")->click();
    QVERIFY(!option("optBlackList")->isChecked());
    QVERIFY(option("optBlockingRule(0)")->isChecked());
    QVERIFY(option("optPopupOption(1)")->isChecked());

    option("optPopupOption(2)")->click();
    QVERIFY(!option("optPopupOption(1)")->isChecked());
    QVERIFY(option("optWhiteList")->isChecked());
    QVERIFY(option("optBlockingRule(0)")->isChecked());

    option("optBlockingRule(1)")->click();
    QVERIFY(!option("optBlockingRule(0)")->isChecked());
    QVERIFY(option("optPopupOption(2)")->isChecked());
}

void TestMainWindowUi::textControlsHaveAccessibleNames() {
    QList<QWidget*> unnamed;
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        const bool needsName = qobject_cast<QLineEdit*>(widget) != nullptr ||
                               (qobject_cast<QAbstractItemView*>(widget) != nullptr &&
                                qobject_cast<QHeaderView*>(widget) == nullptr);
        if (needsName && widget->accessibleName().isEmpty()) {
            unnamed << widget;
        }
    }
    for (QWidget* widget : unnamed) {
        qWarning() << "no accessible name:" << widget->metaObject()->className()
                   << widget->objectName() << widget->parent();
    }
    QVERIFY(unnamed.isEmpty());
    for (const char* name : {"txtPasswordOld", "txtPasswordNew", "txtPasswordRe"}) {
        QCOMPARE(control<QLineEdit>(QString::fromLatin1(name))->echoMode(), QLineEdit::Password);
    }
}

void TestMainWindowUi::panelControlsStayInsideWithoutOverlap_data() {
    QTest::addColumn<QString>("container");
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17}) {
        QTest::newRow(qPrintable(indexed("pctInfo", n))) << indexed("pctInfo", n);
    }
    for (int g = 0; g < 3; ++g) {
        QTest::newRow(qPrintable(indexed("pctMenu", g))) << indexed("pctMenu", g);
    }
    QTest::newRow("pctMain") << QStringLiteral("pctMain");
}

void TestMainWindowUi::panelControlsStayInsideWithoutOverlap() {
    QFETCH(QString, container);
    auto* parent = control<QWidget>(container);
    QVERIFY(parent != nullptr);
    QRect area = parent->rect();
    if (auto* strip = parent->findChild<QWidget*>(
            container.replace(QLatin1String("pctInfo"), QLatin1String("shpHeader")),
            Qt::FindDirectChildrenOnly)) {
        area.setTop(strip->geometry().bottom() + 1);
    }
    QList<QWidget*> controls;
    for (QWidget* widget : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool stacked = widget->objectName().startsWith(QLatin1String("pctInfo")) ||
                             widget->objectName().startsWith(QLatin1String("pctMenu"));
        if (takesPlace(widget, parent) && !widget->objectName().startsWith(QLatin1String("shp")) &&
            !stacked) {
            controls << widget;
        }
    }
    QVERIFY(!controls.isEmpty());
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QVERIFY2(area.contains(controls[i]->geometry()), qPrintable(controls[i]->objectName()));
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const bool overlap = controls[i]->geometry().intersects(controls[j]->geometry());
            QVERIFY2(!overlap || isPictureUnderLabel(controls[i], controls[j]),
                     qPrintable(controls[i]->objectName() + QStringLiteral(" overlaps ") +
                                controls[j]->objectName()));
        }
    }
}

// A control in a panel's header (the secure delete panel's "Verify by reading back") neither
// covers the heading nor leaves the white strip.
void TestMainWindowUi::headerControlsStayInsideWithoutOverlap() {
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17}) {
        auto* strip = control<QWidget>(indexed("shpHeader", n));
        QVERIFY(strip != nullptr);
        const QList<QWidget*> parts = strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QVERIFY2(strip->rect().contains(parts[i]->geometry()),
                     qPrintable(parts[i]->objectName()));
            for (qsizetype j = i + 1; j < parts.size(); ++j) {
                QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                         qPrintable(parts[i]->objectName() + QStringLiteral(" overlaps ") +
                                    parts[j]->objectName()));
            }
        }
    }
}

void TestMainWindowUi::textsAreNotCutOff() {
    QStringList cut;
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        if (!takesPlace(widget, m_window.get())) {
            continue;
        }
        const QFontMetrics metrics = widget->fontMetrics();
        const QString name = widget->objectName();
        bool fits = true;
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            fits = box->heightForWidth(box->width()) <= box->height();
        } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
            fits = option->sizeHint().width() <= option->width();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            fits = metrics.horizontalAdvance(shownText(button)) + 6 <= button->width();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->pixmap().isNull() || label->text().isEmpty() ||
                label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
                continue;
            }
            const QRect room = label->contentsRect();
            fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                     : metrics.horizontalAdvance(label->text()) <= room.width() &&
                                           metrics.height() <= room.height() + 2;
        }
        if (!fits) {
            cut << name + QLatin1Char(' ') + QString::number(widget->width());
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

// A shred report or a preview's listing is longer than the box: the box scrolls to every
// line, and a path longer than a line wraps inside the box rather than running under its edge.
void TestMainWindowUi::statusBoxScrollsALongText() {
    auto* box = control<QScrollArea>(QStringLiteral("scrProgressIndicator"));
    auto* status = control<QLabel>(QStringLiteral("lblProgressIndicator"));
    QVERIFY(box != nullptr && status != nullptr);
    QCOMPARE(status->parentWidget(), box->viewport());
    const QString before = status->text();
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("  delete /home/user/.cache/thumbnails/%1.png (4 KiB)").arg(i);
    lines << QStringLiteral("/") + QString(300, QLatin1Char('x'));
    status->setText(lines.join(QStringLiteral("\r\n")));
    QTRY_VERIFY(box->verticalScrollBar()->maximum() > 0);
    QCOMPARE(status->width(), box->viewport()->width());
    QVERIFY(status->heightForWidth(status->width()) <= status->height());
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    QCOMPARE(status->geometry().bottom(), box->viewport()->rect().bottom());

    status->setText(before);
    QTRY_COMPARE(box->verticalScrollBar()->maximum(), 0);
}

void TestMainWindowUi::labelButtonClick_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("pressFirst");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left press and release inside") << Qt::LeftButton << true << QPoint(10, 5) << 1;
    QTest::newRow("release outside") << Qt::LeftButton << true << QPoint(200, 5) << 0;
    QTest::newRow("right button") << Qt::RightButton << true << QPoint(10, 5) << 0;
    QTest::newRow("release without press") << Qt::LeftButton << false << QPoint(10, 5) << 0;
}

void TestMainWindowUi::labelButtonClick() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, pressFirst);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    LabelButton label(QStringLiteral("Save"));
    label.resize(80, 20);
    QSignalSpy clicked(&label, &LabelButton::clicked);
    if (pressFirst) {
        QTest::mousePress(&label, button, {}, QPoint(10, 5));
    }
    QTest::mouseRelease(&label, button, {}, releaseAt);
    QCOMPARE(clicked.count(), clicks);
}

void TestMainWindowUi::labelButtonIsAnAccessiblePushButton() {
    auto* label = control<LabelButton>(QStringLiteral("lblSavePassword"));
    QVERIFY(label->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Save Password"));
    QSignalSpy clicked(label, &LabelButton::clicked);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    label->setFocus();
    QTest::keyClick(label, Qt::Key_Space);
    QCOMPARE(clicked.count(), 2);
}

void TestMainWindowUi::statusBarUnknownKey() {
    KeyedStatusBar bar;
    bar.addPanel(QStringLiteral("popup"), QStringLiteral("Popup Blocking Status"), QString());
    bar.setPanelText(QStringLiteral("popup"), QStringLiteral("Popup Blocker : ON"));
    bar.setPanelText(QStringLiteral("nosuchkey"), QStringLiteral("ignored"));
    QCOMPARE(bar.panelText(QStringLiteral("popup")), QStringLiteral("Popup Blocker : ON"));
    QCOMPARE(bar.panelText(QStringLiteral("nosuchkey")), QString());
    QCOMPARE(bar.panel(QStringLiteral("nosuchkey")), nullptr);
}

QTEST_MAIN(TestMainWindowUi)
#include "tst_mainwindowui.moc"
