#pragma once

#include "platform/StatusReport.h"
#include "popup/PopupBlockerView.h"

class QLabel;
class QAbstractButton;
class KeyedStatusBar;
class QWidget;

// The clean-status box and the deleted-files counter of the clean-status panel.
class WidgetStatusReport : public StatusReport {
  public:
    explicit WidgetStatusReport(QWidget& window);
    void showCleanStatus(const QString& text) override;
    void countDeletedFile() override;

  private:
    QLabel* m_progress;
    QLabel* m_counter;
};

// The on/off button, its status-bar panel, the label of the pop-up configuration panel and the
// count of blocked pop-ups.
class WidgetPopupBlockerView : public PopupBlockerView {
  public:
    WidgetPopupBlockerView(QWidget& window, KeyedStatusBar& statusBar);
    void setPopupButtonCaption(const QString& caption) override;
    void setPopupStatusPanel(const QString& text) override;
    void setPopupStatusLabel(const QString& caption) override;
    void setPopupCountPanel(const QString& text) override;

  private:
    QAbstractButton* m_button;
    QLabel* m_label;
    KeyedStatusBar& m_statusBar;
};
