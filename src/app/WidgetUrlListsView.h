#pragma once

#include "popup/UrlListsView.h"

class QWidget;

// The URL list panels' controls of the main window, found by name.
class WidgetUrlListsView : public UrlListsView {
  public:
    explicit WidgetUrlListsView(QWidget& window);

    QString boxText(const QString& box) const override;
    void setBoxText(const QString& box, const QString& text) override;
    void focusBox(const QString& box) override;
    QStringList listRows(const QString& list) const override;
    void appendListRow(const QString& list, const QString& text) override;
    int selectedListRow(const QString& list) const override;
    void removeListRow(const QString& list, int row) override;
    void clearOpenWindows() override;
    void addOpenWindow(const QString& url, const QString& title) override;
    QList<OpenWindowRow> openWindows() const override;
    bool optionValue(const QString& option) const override;

  private:
    QWidget& m_window;
};
