#include "controls/HButton.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>

#include "controls/HButtonAccessible.h"
#include "controls/MousePointer.h"

namespace {

QColor systemOr(const std::optional<QColor>& colour, const QWidget& widget,
                QPalette::ColorRole role) {
    return colour.value_or(widget.palette().color(QPalette::Active, role));
}

std::optional<QColor> explicitColour(const QColor& colour) {
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

}  // namespace

HButton::HButton(QWidget* parent) : QWidget(parent), m_caption(QStringLiteral("Test knop")) {
    installHButtonAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    grabAccessKey();
}

HButton::~HButton() = default;

void HButton::setCaption(const QString& caption) {
    m_caption = caption;
    grabAccessKey();
    changed("Caption");
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QColor HButton::BackColor() const {
    return systemOr(m_backColor, *this, QPalette::Button);
}

void HButton::setBackColor(const QColor& colour) {
    m_backColor = explicitColour(colour);
    changed("BackColor");
}

QColor HButton::ForeColor() const {
    return systemOr(m_foreColor, *this, QPalette::ButtonText);
}

void HButton::setForeColor(const QColor& colour) {
    m_foreColor = explicitColour(colour);
    changed("ForeColor");
}

QColor HButton::HoverColor() const {
    return systemOr(m_hoverColor, *this, QPalette::ButtonText);
}

void HButton::setHoverColor(const QColor& colour) {
    m_hoverColor = explicitColour(colour);
    changed("HoverColor");
}

void HButton::changeFont(const char* name, const std::function<void(QFont&)>& change) {
    QFont changedFont = font();
    change(changedFont);
    m_changingFont = true;
    setFont(changedFont);
    m_changingFont = false;
    changed(name);
}

void HButton::setFontUnderline(bool on) {
    changeFont("FontUnderline", [on](QFont& f) { f.setUnderline(on); });
}

void HButton::setFontStrikethru(bool on) {
    changeFont("FontStrikethru", [on](QFont& f) { f.setStrikeOut(on); });
}

void HButton::setFontSize(float points) {
    if (points <= 0) {
        return;
    }
    changeFont("FontSize", [points](QFont& f) { f.setPointSizeF(points); });
}

void HButton::setFontName(const QString& name) {
    changeFont("FontName", [&name](QFont& f) { f.setFamily(name); });
}

void HButton::setFontItalic(bool on) {
    changeFont("FontItalic", [on](QFont& f) { f.setItalic(on); });
}

void HButton::setFontBold(bool on) {
    changeFont("FontBold", [on](QFont& f) { f.setBold(on); });
}

void HButton::setNoFocus(bool on) {
    m_noFocus = on;
    changed("NoFocus");
}

void HButton::setAlwaysBox(bool on) {
    m_alwaysBox = on;
    changed("AlwaysBox");
}

void HButton::setDarkBorder(bool on) {
    m_darkBorder = on;
    changed("DarkBorder");
}

void HButton::setSmallBorder(bool on) {
    m_smallBorder = on;
    changed("SmallBorder");
}

void HButton::setHoverBorder(bool on) {
    m_hoverBorder = on;
    changed("HoverBorder");
}

void HButton::setMenuStyle(bool on) {
    m_menuStyle = on;
    changed("MenuStyle", false);
}

void HButton::setTextPosition(qint32 position) {
    m_textPosition = position;
    changed("TextPosition");
}

void HButton::setPicture(const QPixmap& picture) {
    m_picture = picture;
    changed("Picture");
}

void HButton::setOverPicture(const QPixmap& picture) {
    m_overPicture = picture;
    changed("OverPicture");
}

void HButton::setDownPicture(const QPixmap& picture) {
    m_downPicture = picture;
    changed("DownPicture");
}

void HButton::setMousePointer(qint16 pointer) {
    m_mousePointer = pointer;
    applyMousePointer();
    changed("MousePointer", false);
}

void HButton::setMouseIcon(const QPixmap& icon) {
    m_mouseIcon = icon;
    applyMousePointer();
    changed("MouseIcon", false);
}

void HButton::applyMousePointer() {
    if (const std::optional<QCursor> cursor = mousePointerCursor(m_mousePointer, m_mouseIcon)) {
        setCursor(*cursor);
    } else {
        unsetCursor();
    }
}

void HButton::changed(const char* name, bool redraw) {
    emit PropertyChanged(QString::fromLatin1(name));
    if (redraw) {
        update();
    }
}

void HButton::switchTo(HButtonState state, bool force) {
    if (m_state == state && !force) {
        return;
    }
    const bool wasDown = m_state == HButtonState::Down;
    m_state = state;
    update();
    if (wasDown == (state == HButtonState::Down)) {
        return;
    }
    QAccessible::State pressed;
    pressed.pressed = true;
    QAccessibleStateChangeEvent event(this, pressed);
    QAccessible::updateAccessibility(&event);
}

void HButton::setOver(bool force) {
    switchTo(HButtonState::Over, force);
}

void HButton::setOut(bool force) {
    switchTo(HButtonState::Out, force);
}

void HButton::setDown(bool force) {
    switchTo(HButtonState::Down, force);
}

void HButton::Refresh() {
    if (m_state == HButtonState::Over || m_state == HButtonState::Down) {
        switchTo(m_state, true);
    } else {
        setOut(true);
    }
}

HButtonLook HButton::look() const {
    HButtonLook look;
    look.state = m_state;
    look.focusShown = m_focusShown;
    look.enabled = isEnabled();
    look.alwaysBox = m_alwaysBox;
    look.darkBorder = m_darkBorder;
    look.smallBorder = m_smallBorder;
    look.hoverBorder = m_hoverBorder;
    look.textPosition = m_textPosition;
    look.caption = m_caption;
    look.font = font();
    look.backColor = BackColor();
    look.foreColor = ForeColor();
    look.hoverColor = HoverColor();
    look.picture = m_picture;
    look.overPicture = m_overPicture;
    look.downPicture = m_downPicture;
    look.system = SystemColours::fromPalette(palette());
    return look;
}

void HButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintHButton(painter, size(), look());
}

void HButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setOut();
}

void HButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        emit PropertyChanged(QStringLiteral("Enabled"));
    } else if (event->type() == QEvent::FontChange && !m_changingFont) {
        emit PropertyChanged(QStringLiteral("Font"));
    }
}

QKeySequence HButton::accessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') {
            continue;
        }
        const QChar next = caption[i + 1];
        if (next.isLetterOrNumber()) {
            return QKeySequence(
                QKeyCombination(Qt::AltModifier, Qt::Key(next.toUpper().unicode())));
        }
        ++i;  // "&&", or an "&" standing for itself
    }
    return {};
}

void HButton::grabAccessKey() {
    if (m_accessKey != 0) {
        releaseShortcut(m_accessKey);
        m_accessKey = 0;
    }
    const QKeySequence key = accessKeyOf(m_caption);
    if (!key.isEmpty()) {
        m_accessKey = grabShortcut(key);
    }
}

bool HButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == m_accessKey) {
        emit Click();
        return true;
    }
    return QWidget::event(event);
}
