#pragma once

#include "settings/SettingsForm.h"

class QWidget;
class KeyedStatusBar;

// The settings' view of the main window: its controls found by name.
class WidgetSettingsForm : public SettingsForm {
  public:
    WidgetSettingsForm(QWidget& window, KeyedStatusBar& statusBar);

    int checkValue(const QString& control) const override;
    void setCheckValue(const QString& control, int value) override;
    bool optionValue(const QString& control) const override;
    void setOptionValue(const QString& control, bool value) override;
    QString caption(const QString& control) const override;
    void setCaption(const QString& control, const QString& text) override;
    QStringList listItems(const QString& control) const override;
    void appendListItem(const QString& control, const QString& text) override;
    void setStatusPanelText(const QString& key, const QString& text) override;

  private:
    QWidget& m_window;
    KeyedStatusBar& m_statusBar;
};
