#pragma once

#include "platform/StatusReport.h"
#include "popup/PopupBlockerView.h"

class QLabel;
class QScrollArea;
class QAbstractButton;
class KeyedStatusBar;
class QWidget;

// The clean-status box and the deleted-files counter of the clean-status panel. A message is
// centred in the box; a listing starts at its top left. Either is shown from its first line.
class WidgetStatusReport : public StatusReport {
  public:
    explicit WidgetStatusReport(QWidget& window);
    void showCleanStatus(const QString& text) override;
    void countDeletedFile() override;
    void showListing(const QString& text);
    // Counts every text shown, so that work can tell whether another showed its own meanwhile.
    quint64 textsShown() const { return m_textsShown; }

  private:
    void show(const QString& text, Qt::Alignment alignment);

    QScrollArea* m_box;
    QLabel* m_progress;
    QLabel* m_counter;
    quint64 m_textsShown = 0;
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
