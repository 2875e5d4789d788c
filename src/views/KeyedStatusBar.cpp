#include "views/KeyedStatusBar.h"

#include <QLabel>
#include <QMouseEvent>

KeyedStatusBar::KeyedStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

QLabel* KeyedStatusBar::addPanel(const QString& key, const QString& toolTip, const QString& text,
                                 int stretch) {
    auto* label = new QLabel(text, this);
    label->setObjectName(key);
    label->setToolTip(toolTip);
    label->setAccessibleDescription(toolTip);
    label->setContentsMargins(2, 0, 2, 0);
    addPermanentWidget(label, stretch);
    label->installEventFilter(this);
    m_panels.insert(key, label);
    m_order.append(key);
    return label;
}

void KeyedStatusBar::setPanelText(const QString& key, const QString& text) {
    if (QLabel* label = panel(key)) {
        label->setText(text);
    }
}

QString KeyedStatusBar::panelText(const QString& key) const {
    const QLabel* label = panel(key);
    return label != nullptr ? label->text() : QString();
}

QLabel* KeyedStatusBar::panel(const QString& key) const {
    return m_panels.value(key, nullptr);
}

bool KeyedStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (label && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint()))
            emit panelClicked(label->objectName());
    }
    return QStatusBar::eventFilter(watched, event);
}
