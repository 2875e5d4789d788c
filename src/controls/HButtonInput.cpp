// How an HButton follows the mouse, the keyboard and the focus.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "controls/HButton.h"

namespace {

int buttonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

bool isPressKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Somewhere no button covers, for a pointer that has left.
const QPoint kOutside(-1, -1);

}  // namespace

// Strictly inside: the outermost column and row on the left and top do not count.
bool HButton::isInside(QPoint position) const {
    return position.x() > 0 && position.y() > 0 && position.x() < width() &&
           position.y() < height();
}

void HButton::pointerMoved(QPoint position, Qt::MouseButtons buttons) {
    if (m_keyHeld) {
        return;
    }
    const bool inside = isInside(position);
    const bool leftDown = buttons.testFlag(Qt::LeftButton);
    if (inside && !m_inside && (!leftDown || m_focusHeld || m_menuStyle)) {
        m_inside = true;
        emit MouseEnter();
    } else if (!inside && m_inside) {
        m_inside = false;
        emit MouseExit();
    }
    if (!leftDown && (inside || m_focusShown)) {
        setOver();
    } else if (leftDown && inside) {
        if (m_focusHeld || m_menuStyle) {
            setDown();
        }
    } else if (leftDown) {
        m_focusShown ? setOver() : setOut();
    } else {
        setOut();
    }
}

void HButton::mouseMoveEvent(QMouseEvent* event) {
    pointerMoved(event->position().toPoint(), event->buttons());
}

void HButton::enterEvent(QEnterEvent* event) {
    pointerMoved(event->position().toPoint(), QGuiApplication::mouseButtons());
}

void HButton::leaveEvent(QEvent*) {
    pointerMoved(kOutside, QGuiApplication::mouseButtons());
}

void HButton::mousePressEvent(QMouseEvent* event) {
    pointerMoved(event->position().toPoint(), event->buttons());
    emit MouseDown();
}

void HButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (!m_focusHeld && !m_menuStyle) {
        emit MouseEnter();
        setOver();
        return;
    }
    // The released button still counts as held for this last move, so that a release inside
    // passes through the pressed look before it clicks.
    pointerMoved(position, event->buttons() | event->button());
    const QPointer<HButton> self(this);
    if (event->button() == Qt::LeftButton && isInside(position)) {
        setOver();
        emit Click();
    }
    if (self) {
        emit MouseUp(buttonNumber(event->button()));
    }
}

void HButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (isPressKey(key)) {
        setDown();
        m_keyHeld = true;
    } else if (key == Qt::Key_Right || key == Qt::Key_Down) {
        focusNextPrevChild(true);
    } else if (key == Qt::Key_Left || key == Qt::Key_Up) {
        focusNextPrevChild(false);
    } else {
        QWidget::keyPressEvent(event);
    }
}

// A key held down repeats its press but clicks once, when it is let go. A release without a
// press seen here (the key went down on another control) does not click.
void HButton::keyReleaseEvent(QKeyEvent* event) {
    if (!isPressKey(event->key())) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (event->isAutoRepeat() || !m_keyHeld) {
        return;
    }
    m_keyHeld = false;
    setOver();
    emit Click();
}

void HButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!m_noFocus) {
        m_focusShown = true;
        setOver();
    }
    m_focusHeld = true;
    update();
}

// A key still held when the focus moves on is forgotten, or the button would ignore the mouse
// until a release that never comes.
void HButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_focusShown = false;
    m_focusHeld = false;
    m_keyHeld = false;
    if (!m_inside) {
        setOut();
    }
    update();
}
