// The general panels: the welcome panel, the password panel and the home page panel.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/ProgramTitle.h"
#include "window/LabelButton.h"
#include "window/Panels.h"
#include "window/PanelsCommon.h"
#include "window/PanelsWrappingCheckBox.h"

namespace Panels {

namespace {

const QSize kSmallButton(96, 24);
const QSize kWideButton(124, 24);
const QSize kWelcomeButton(337, 50);
constexpr int kWelcomeIcon = 32;
constexpr int kWelcomeIndent = 60;

// The welcome panel's large button face with its icon on the left.
QPixmap welcomeFace(const QString& icon, const QWidget* widget) {
    QPixmap face = svgPixmap(QStringLiteral(":/welcome-button.svg"), kWelcomeButton, widget);
    QPainter painter(&face);
    const int top = (kWelcomeButton.height() - kWelcomeIcon) / 2;
    QSvgRenderer(icon).render(&painter, QRectF(16, top, kWelcomeIcon, kWelcomeIcon));
    return face;
}

PictureButton makeWelcomeButton(QWidget* panel, const QString& pictureName,
                                const QString& labelName, const QString& caption,
                                const QString& icon) {
    PictureButton button = makePictureButton(panel, pictureName, labelName, caption, kWelcomeButton,
                                             QStringLiteral(":/welcome-button.svg"));
    button.picture->setPixmap(welcomeFace(icon, panel));
    button.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button.label->setIndent(kWelcomeIndent);
    QFont font = button.label->font();
    font.setBold(true);
    font.setPointSizeF(10);
    button.label->setFont(font);
    QPalette palette = button.label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1F, 0x4E, 0x7A));
    button.label->setPalette(palette);
    return button;
}

void addWelcomePanel(QWidget* host) {
    QWidget* panel =
        makePanel(host, WindowPanel::Welcome, QStringLiteral("Welcome to ") + programTitle(),
                  QStringLiteral("Please select an option from the functions below"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(6);

    addPictureButton(
        grid,
        makeWelcomeButton(panel, QStringLiteral("imgCleanMyComputer"),
                          QStringLiteral("lblCleanMyComputer"), QStringLiteral("Clean My Computer"),
                          QStringLiteral(":/icons/clean.svg")),
        0, 0);
    addPictureButton(grid,
                     makeWelcomeButton(panel, QStringLiteral("imgSecurelyDeleteFiles"),
                                       QStringLiteral("lblSecurelyDeleteFiles"),
                                       QStringLiteral("Securely Delete Files"),
                                       QStringLiteral(":/icons/shred.svg")),
                     1, 0);
    // Where the clean begins, its preview can be asked for before anything is deleted.
    addPictureButton(
        grid,
        makeWelcomeButton(panel, QStringLiteral("imgPreviewClean"),
                          QStringLiteral("lblPreviewClean"), QStringLiteral("Preview the Clean"),
                          QStringLiteral(":/icons/search.svg")),
        2, 0);
    grid->setRowMinimumHeight(3, 4);
    grid->setRowStretch(3, 1);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkStartAtStartup(1)"),
                                 QStringLiteral("Start Automatically when windows starts")),
                    4, 0);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkCleanOnStartUp(1)"),
                                 QStringLiteral("Cleanup the system automatically on startup")),
                    5, 0);
    grid->addWidget(
        makeCheckBox(panel, QStringLiteral("chkAddToIEToolbar"),
                     QStringLiteral("Add Tessivo to Internet Explorer's Toolbar."), true),
        6, 0);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkAddToRightClickMenu"),
                                 QStringLiteral("Add Tessivo to Right Click Context menu."), true),
                    7, 0);

    makeLineFrame(panel,
                  {QStringLiteral("lineRegister(6)"), QStringLiteral("lineRegister(5)"),
                   QStringLiteral("lineRegister(4)"), QStringLiteral("lineRegister(7)")},
                  panel->findChild<QWidget*>(QStringLiteral("imgCleanMyComputer")));
}

void addPasswordPanel(QWidget* host) {
    QWidget* panel = makePanel(host, WindowPanel::Password, QStringLiteral("Password Settings..."),
                               QStringLiteral("Secure your configurations with a password"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);

    const auto addRow = [&](int row, const QString& caption, const QString& name,
                            const QString& spoken) {
        QLabel* label = makeText(panel, {}, caption);
        QLineEdit* box = makeTextBox(panel, name, spoken, true);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    };
    addRow(0, QStringLiteral("Old Password :"), QStringLiteral("txtPasswordOld"),
           QStringLiteral("Old password"));
    QLabel* noPassword =
        makeText(panel, QStringLiteral("lblnopass"), QStringLiteral("No Old Password"));
    QPalette palette = noPassword->palette();
    palette.setColor(QPalette::WindowText, QColor(0xA0, 0x30, 0x30));
    noPassword->setPalette(palette);
    keepPlaceWhenHidden(noPassword);
    noPassword->hide();
    grid->addWidget(noPassword, 1, 1);
    addRow(2, QStringLiteral("New Password :"), QStringLiteral("txtPasswordNew"),
           QStringLiteral("New password"));
    addRow(3, QStringLiteral("Reenter New Password :"), QStringLiteral("txtPasswordRe"),
           QStringLiteral("Re-enter new password"));
    grid->setRowStretch(4, 1);
    addPictureButton(grid,
                     makePictureButton(panel, QStringLiteral("imgSavePassword"),
                                       QStringLiteral("lblSavePassword"),
                                       QStringLiteral("Save Password"), kWideButton),
                     5, 1, Qt::AlignRight);

    makeLineFrame(panel,
                  {QStringLiteral("linePassword(2)"), QStringLiteral("linePassword(1)"),
                   QStringLiteral("linePassword(0)"), QStringLiteral("linePassword(3)")},
                  panel->findChild<QWidget*>(QStringLiteral("imgSavePassword")));
}

void addHomePagePanel(QWidget* host) {
    QWidget* panel = makePanel(
        host, WindowPanel::HomePage, QStringLiteral(" Set Home Page of Internet Explorer"),
        QStringLiteral("Ensure that the Internet Explorer's home page is not hijacked."));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);

    QLabel* caption = makeText(panel, {}, QStringLiteral("Home Page URL :"));
    QLineEdit* address =
        makeTextBox(panel, QStringLiteral("txtHomeURL"), QStringLiteral("Home page address"));
    caption->setBuddy(address);
    grid->addWidget(caption, 0, 0, 1, 3);
    grid->addWidget(address, 1, 0, 1, 3);
    // The pictures under these two labels carry command-button names.
    addPictureButton(
        grid,
        makePictureButton(panel, QStringLiteral("cmdUseBlank"), QStringLiteral("lblUseBlank"),
                          QStringLiteral("Use Blank"), kSmallButton),
        2, 1);
    addPictureButton(grid,
                     makePictureButton(panel, QStringLiteral("cmdsave"), QStringLiteral("lblSave"),
                                       QStringLiteral("Save"), kSmallButton),
                     2, 2);
    grid->setRowStretch(3, 1);

    makeLineFrame(panel,
                  {QStringLiteral("Line5"), QStringLiteral("Line4"), QStringLiteral("Line7"),
                   QStringLiteral("Line6")},
                  panel->findChild<QWidget*>(QStringLiteral("cmdsave")));
}

}  // namespace

void addGeneralPanels(QWidget* host) {
    addPasswordPanel(host);
    addWelcomePanel(host);
    addHomePagePanel(host);
}

}  // namespace Panels
