#pragma once

#include <QHash>
#include <QStringList>

#include "settings/SettingsForm.h"

// Window controls held in memory, for logic that reads and writes them by name. Options are
// one group: setting one clears the others.
class MemoryForm : public SettingsForm {
  public:
    int checkValue(const QString& control) const override { return checks.value(control); }
    void setCheckValue(const QString& control, int value) override { checks[control] = value; }
    bool optionValue(const QString& control) const override { return option == control; }
    void setOptionValue(const QString& control, bool value) override {
        if (value)
            option = control;
        else if (option == control)
            option.clear();
    }
    QString caption(const QString& control) const override { return captions.value(control); }
    void setCaption(const QString& control, const QString& text) override {
        captions[control] = text;
    }
    QStringList listItems(const QString& control) const override { return lists.value(control); }
    void appendListItem(const QString& control, const QString& text) override {
        lists[control] << text;
    }
    void setStatusPanelText(const QString& key, const QString& text) override {
        panels[key] = text;
    }

    QHash<QString, int> checks;
    QString option;
    QHash<QString, QString> captions;
    QHash<QString, QStringList> lists;
    QHash<QString, QString> panels;
};
