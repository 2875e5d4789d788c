#include "controls/HButtonAccessible.h"

#include <QKeySequence>

#include "controls/HButton.h"

namespace {

QAccessibleInterface* hbuttonInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("HButton") && object && object->isWidgetType()) {
        return new HButtonAccessible(static_cast<HButton*>(object));
    }
    return nullptr;
}

}  // namespace

HButtonAccessible::HButtonAccessible(HButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

HButton* HButtonAccessible::button() const {
    return static_cast<HButton*>(widget());
}

QString HButtonAccessible::text(QAccessible::Text type) const {
    QString text = QAccessibleWidget::text(type);
    if (type == QAccessible::Name && text.isEmpty()) {
        text = button()->Caption().trimmed();
    }
    return text;
}

QAccessible::State HButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->state() == HButtonState::Down;
    return state;
}

QStringList HButtonAccessible::actionNames() const {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void HButtonAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        if (button()->isEnabled()) {
            emit button()->Click();
        }
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList HButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction()) {
        const QKeySequence key = HButton::accessKeyOf(button()->Caption());
        if (!key.isEmpty()) {
            return {key.toString(QKeySequence::NativeText)};
        }
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void installHButtonAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(hbuttonInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
