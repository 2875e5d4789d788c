#include "app/WidgetSettingsForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/Controls.h"
#include "app/KeyedStatusBar.h"

WidgetSettingsForm::WidgetSettingsForm(QWidget& window, KeyedStatusBar& statusBar)
    : m_window(window), m_statusBar(statusBar) {}

int WidgetSettingsForm::checkValue(const QString& name) const {
    switch (control<QCheckBox>(&m_window, name)->checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
    }
    return 0;
}

void WidgetSettingsForm::setCheckValue(const QString& name, int value) {
    auto* box = control<QCheckBox>(&m_window, name);
    if (value == 2)
        box->setTristate(true);
    box->setCheckState(value == 0   ? Qt::Unchecked
                       : value == 1 ? Qt::Checked
                                    : Qt::PartiallyChecked);
}

bool WidgetSettingsForm::optionValue(const QString& name) const {
    return control<QRadioButton>(&m_window, name)->isChecked();
}

void WidgetSettingsForm::setOptionValue(const QString& name, bool value) {
    auto* option = control<QRadioButton>(&m_window, name);
    if (value || !option->isChecked()) {
        option->setChecked(value);
        return;
    }
    // An exclusive option cannot be cleared directly; a stored "False" for the chosen option
    // leaves its group without a choice.
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

QString WidgetSettingsForm::caption(const QString& name) const {
    QObject* found = control<QObject>(&m_window, name);
    if (auto* button = qobject_cast<QAbstractButton*>(found))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(found))
        return label->text();
    return {};
}

void WidgetSettingsForm::setCaption(const QString& name, const QString& text) {
    QObject* found = control<QObject>(&m_window, name);
    if (auto* button = qobject_cast<QAbstractButton*>(found))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(found))
        label->setText(text);
}

// The URL lists are list views with one column: an item's text is its first column.
QStringList WidgetSettingsForm::listItems(const QString& name) const {
    const auto* list = control<QTreeWidget>(&m_window, name);
    QStringList items;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        items << list->topLevelItem(row)->text(0);
    return items;
}

void WidgetSettingsForm::appendListItem(const QString& name, const QString& text) {
    auto* list = control<QTreeWidget>(&m_window, name);
    new QTreeWidgetItem(list, QStringList{text});
}

void WidgetSettingsForm::setStatusPanelText(const QString& key, const QString& text) {
    m_statusBar.setPanelText(key, text);
}
