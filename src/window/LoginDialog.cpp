#include "window/LoginDialog.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

#include <QPainter>
#include "controls/LabelButtonEffect.h"
#include "controls/basControl.h"

#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "settings/PasswordStore.h"
#include "window/LabelButton.h"
#include "window/PanelsCommon.h"

// The pictures live in a static library; they must be registered by name before first use.
static void registerLoginResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

using Panels::twips;

const QSize kButtonSize(88, 24);

// The mark drawn on a button picture in the room its caption's leading blanks leave.
enum class Mark { Tick, Cross };

QPixmap markedButton(const QWidget* parent, Mark mark) {
    QPixmap face = Panels::svgPixmap(QString::fromLatin1(Panels::kButtonArt), kButtonSize, parent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(10, 7, 10, 10);
    if (mark == Mark::Tick) {
        painter.setPen(
            QPen(QColor(0x2E, 0x8B, 0x3A), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF{box.topLeft() + QPointF(0, 5.5),
                                       box.topLeft() + QPointF(3.5, 9),
                                       box.topLeft() + QPointF(10, 1)});
    } else {
        painter.setPen(QPen(QColor(0xB0, 0x30, 0x30), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(box.topLeft() + QPointF(1, 1), box.bottomRight() - QPointF(1, 1));
        painter.drawLine(box.topRight() + QPointF(-1, 1), box.bottomLeft() + QPointF(1, -1));
    }
    return face;
}

QLabel* addText(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

}  // namespace

LoginDialog::LoginDialog(PasswordStore& store, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_store(store), m_dialogs(dialogs) {
    registerLoginResources();
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(programTitle() + QStringLiteral(": Login"));
    // A dialog window stays out of the task bar; only a close box on its title.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(QIcon(Panels::svgPixmap(QStringLiteral(":/dorvane.svg"), QSize(64, 64), this)));
    setFixedSize(twips(3750), twips(1545));
    setCursor(Qt::ArrowCursor);
    setPalette(Panels::windowPalette());
    setAutoFillBackground(true);
    buildControls();
}

void LoginDialog::buildControls() {
    QLabel* prompt = addText(this, QStringLiteral("Please enter your password:"),
                             QRect(10, 8, width() - 20, 18));
    QFont bold = prompt->font();
    bold.setBold(true);
    prompt->setFont(bold);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setGeometry(80, 33, width() - 90, 22);
    QLabel* caption = addText(this, QStringLiteral("&Password:"), QRect(10, 33, 68, 22));
    caption->setBuddy(m_password);

    const int top = height() - kButtonSize.height() - 10;
    const auto addButton = [this, top](const QString& picture, const QString& name,
                                       const QString& text, Mark mark, int left) {
        const Panels::PictureButton button =
            Panels::makePictureButton(this, picture, name, text, kButtonSize);
        button.picture->setPixmap(markedButton(this, mark));
        button.picture->move(left, top);
        // Captions start at the left edge: their blanks leave the room for the mark.
        button.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        button.label->setIndent(8);
        button.label->move(left, top);
        return button.label;
    };
    const int gap = 10;
    const int right = width() - 10;
    LabelButton* ok =
        addButton(QStringLiteral("imgOk"), QStringLiteral("Lblok"), QStringLiteral("      Ok"),
                  Mark::Tick, right - 2 * kButtonSize.width() - gap);
    LabelButton* cancel =
        addButton(QStringLiteral("imgCancel"), QStringLiteral("LblCancel"),
                  QStringLiteral("      Cancel"), Mark::Cross, right - kButtonSize.width());
    // The raised / sunken frame the label buttons share, out of sight until used.
    Panels::makeLineFrame(this,
                          {QStringLiteral("Line3"), QStringLiteral("Line4"),
                           QStringLiteral("Line5"), QStringLiteral("Line2")},
                          findChild<QWidget*>(QStringLiteral("imgOk")));

    const basControl::LineFrame frame =
        basControl::findLineFrame(this, QStringLiteral("Line3"), QStringLiteral("Line4"),
                                  QStringLiteral("Line5"), QStringLiteral("Line2"));
    new LabelButtonEffect(ok, findChild<QWidget*>(QStringLiteral("imgOk")), false, frame);
    new LabelButtonEffect(cancel, findChild<QWidget*>(QStringLiteral("imgCancel")), false, frame);
    new FrameHider(this, {frame});

    connect(ok, &LabelButton::clicked, this, &LoginDialog::onOk);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginDialog::onOk);
    connect(cancel, &LabelButton::clicked, this, &QDialog::reject);
    m_password->setFocus();
}

void LoginDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_password->setFocus(Qt::ActiveWindowFocusReason);
}

void LoginDialog::onOk() {
    const PasswordStore::Check check = m_store.check(m_password->text());
    if (check == PasswordStore::Check::Matches) {
        m_loginSucceeded = true;
        accept();
        return;
    }
    // A damaged file matches nothing: trying again would not help, so the message says why.
    if (check == PasswordStore::Check::Damaged)
        m_dialogs.information(PasswordStore::damagedText(), QStringLiteral("Login"),
                              DialogIcon::Warning);
    else
        m_dialogs.information(QStringLiteral("Invalid Password, try again!"),
                              QStringLiteral("Login"), DialogIcon::None);
    // Another try types over the whole entry: Home, then Shift+End.
    m_password->setFocus(Qt::OtherFocusReason);
    m_password->home(false);
    m_password->end(true);
}

bool LoginDialog::passGate(PasswordStore& store, Dialogs& dialogs) {
    if (!store.isPasswordStored())
        return true;
    LoginDialog login(store, dialogs);
    login.exec();
    return login.LoginSucceeded();
}
