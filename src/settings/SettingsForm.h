#pragma once

#include <QString>
#include <QStringList>

// The controls of the main window that hold the settings while the program runs, addressed by
// their names. Setting a check box to a value it does not already show raises its click, as a
// user's click would; setting an option to true clears the other options of its group.
class SettingsForm {
  public:
    virtual ~SettingsForm() = default;

    virtual int checkValue(const QString& control) const = 0;
    virtual void setCheckValue(const QString& control, int value) = 0;
    virtual bool optionValue(const QString& control) const = 0;
    virtual void setOptionValue(const QString& control, bool value) = 0;
    virtual QString caption(const QString& control) const = 0;
    virtual void setCaption(const QString& control, const QString& text) = 0;
    virtual QStringList listItems(const QString& control) const = 0;
    virtual void appendListItem(const QString& control, const QString& text) = 0;
    virtual void setStatusPanelText(const QString& key, const QString& text) = 0;
};
