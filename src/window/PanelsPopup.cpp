// The pop-up blocker panels: the open browser windows, the white and black lists and the
// blocker's configuration.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "window/Panels.h"
#include "window/PanelsCommon.h"
#include "window/PanelsWrappingCheckBox.h"

namespace Panels {

namespace {

// The white and black list panels have the same shape: a hint, a text box with "Add" and
// "Remove", and the list.
void addUrlListPanel(QWidget* host, WindowPanel which, const QString& title,
                     const QString& subtitle, const QString& hint, const QString& prefix,
                     const QString& listName, const QString& column, const QString& spoken) {
    QWidget* panel = makePanel(host, which, title, subtitle);
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);

    grid->addWidget(makeText(panel, {}, hint, true), 0, 0, 1, 3);
    grid->addWidget(makeTextBox(panel, QStringLiteral("txt%1").arg(prefix),
                                spoken + QStringLiteral(" address to add")),
                    1, 0);
    grid->addWidget(
        makeCommandButton(panel, QStringLiteral("cmd%1Add").arg(prefix), QStringLiteral("&Add")), 1,
        1);
    grid->addWidget(makeCommandButton(panel, QStringLiteral("cmd%1Remove").arg(prefix),
                                      QStringLiteral("&Remove")),
                    1, 2);
    grid->addWidget(makeListView(panel, listName, {column}, spoken), 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
}

void addOpenBrowsersPanel(QWidget* host) {
    QWidget* panel =
        makePanel(host, WindowPanel::AddUrls, QStringLiteral("Add URLs to the list"),
                  QStringLiteral("These are the browser windows that are open right now."));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(6);

    grid->addWidget(makeText(panel, {},
                             QStringLiteral("The following Internet Explorer windows are open "
                                            "right now. Select the urls that you want to "
                                            "block/allow and click on Add."),
                             true),
                    0, 0, 1, 2);
    QTreeWidget* windows = makeListView(
        panel, QStringLiteral("lvwOpenBrowsers"), {QStringLiteral("URL"), QStringLiteral("Title")},
        QStringLiteral("Open browser windows; tick the ones to add"));
    windows->header()->resizeSection(0, 190);
    grid->addWidget(windows, 1, 0, 1, 2);
    grid->setRowStretch(1, 1);

    auto* rule = new QGroupBox(QStringLiteral("Blocking Rule"), panel);
    rule->setObjectName(QStringLiteral("fraBlockingRule"));
    auto* ruleColumn = new QVBoxLayout(rule);
    ruleColumn->setContentsMargins(6, 4, 6, 6);
    ruleColumn->setSpacing(2);
    ruleColumn->addWidget(makeOption(rule, QStringLiteral("optBlockingRule(0)"),
                                     QStringLiteral("Block/Allow from this site"), true));
    ruleColumn->addWidget(makeOption(rule, QStringLiteral("optBlockingRule(1)"),
                                     QStringLiteral("Block/Allow from this URL only")));
    grid->addWidget(rule, 2, 0);

    auto* target = new QGroupBox(QStringLiteral("Add To"), panel);
    target->setObjectName(QStringLiteral("fraAddTo"));
    auto* targetColumn = new QVBoxLayout(target);
    targetColumn->setContentsMargins(6, 4, 6, 6);
    targetColumn->setSpacing(2);
    targetColumn->addWidget(
        makeOption(target, QStringLiteral("optBlackList"), QStringLiteral("Black List"), true));
    targetColumn->addWidget(
        makeOption(target, QStringLiteral("optWhiteList"), QStringLiteral("White List")));
    grid->addWidget(target, 2, 1);
    grid->setColumnStretch(0, 1);

    grid->addWidget(
        makeCommandButton(panel, QStringLiteral("cmdAddURL"), QStringLiteral("Add URL")), 3, 1,
        Qt::AlignRight);
}

void addConfigurePanel(QWidget* host) {
    QWidget* panel =
        makePanel(host, WindowPanel::PopupConfiguration, QStringLiteral("Configure Popup"),
                  QStringLiteral("These setting will affect how the system blocks popups"));
    auto* column = new QVBoxLayout(panel);
    setBodyMargins(panel);
    column->setSpacing(6);

    auto* security = new QGroupBox(QStringLiteral("Blocking Security"), panel);
    security->setObjectName(QStringLiteral("fraBlockingSecurity"));
    auto* levels = new QVBoxLayout(security);
    levels->setContentsMargins(8, 4, 8, 6);
    levels->setSpacing(0);
    const auto addLevel = [&](int level, const QString& caption, const QString& explanation,
                              bool checked) {
        QRadioButton* option =
            makeOption(security, QStringLiteral("optPopupOption(%1)").arg(level), caption, checked);
        QLabel* note = makeText(security, {}, explanation, true);
        QFont small = note->font();
        small.setPointSizeF(small.pointSizeF() - 1);
        note->setFont(small);
        note->setContentsMargins(22, 0, 0, 4);
        option->setAccessibleDescription(explanation);
        levels->addWidget(option);
        levels->addWidget(note);
    };
    addLevel(0, QStringLiteral("Simple Blocker"),
             QStringLiteral("Only popups from black list urls will be blocked"), false);
    addLevel(1, QStringLiteral("Normal Blocker"),
             QStringLiteral("All popups will be blocked and only white list urls will be allowed "
                            "to show popups"),
             true);
    addLevel(2, QStringLiteral("Strict Security"),
             QStringLiteral("No new internet explorer windows will be opened."), false);
    column->addWidget(security);

    column->addWidget(makeCheckBox(panel, QStringLiteral("chkEnableCTRAllow"),
                                   QStringLiteral("Enable popups if CTR button is pressed."),
                                   true));

    QLabel* state = makeText(panel, QStringLiteral("lblPopupBlockerStatus"),
                             QStringLiteral("Popup Blocker is OFF"));
    QFont large = state->font();
    large.setPointSizeF(14.25);
    large.setBold(true);
    state->setFont(large);
    column->addWidget(state);
    // The protected browser is the one whose pop-ups are blocked; it is started from here.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeCommandButton(panel, QStringLiteral("cmdChangePopupStatus"),
                                         QStringLiteral("&Activate Popup Blocker")));
    buttons->addWidget(makeCommandButton(panel, QStringLiteral("cmdOpenProtectedBrowser"),
                                         QStringLiteral("Open Protected Browser")));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
}

}  // namespace

void addPopupPanels(QWidget* host) {
    addOpenBrowsersPanel(host);
    addUrlListPanel(host, WindowPanel::WhiteList, QStringLiteral("White List URLs"),
                    QStringLiteral("Popups will NOT be blocked for these urls"),
                    QStringLiteral("Add the urls of the sites that you always want to allow "
                                   "popups."),
                    QStringLiteral("AllowPopups"), QStringLiteral("lstWhiteListURLs"),
                    QStringLiteral("White List URLs"), QStringLiteral("White list"));
    addUrlListPanel(host, WindowPanel::BlackList, QStringLiteral("Black List URLs"),
                    QStringLiteral("All popups from these urls will ALWAYS be blocked"),
                    QStringLiteral("Add the urls of the sites whose popups you always want to "
                                   "block"),
                    QStringLiteral("BlockPopups"), QStringLiteral("lstBlockPopups"),
                    QStringLiteral("Black List URLs"), QStringLiteral("Black list"));
    addConfigurePanel(host);
}

}  // namespace Panels
