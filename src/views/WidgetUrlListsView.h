#pragma once

#include "popup/UrlListsView.h"

class QWidget;

// The URL list panels' controls of the main window, found by name.
class WidgetUrlListsView : public UrlListsView {
  public:
    explicit WidgetUrlListsView(QWidget& window);

    QString typedText(Options::UrlList list) const override;
    void setTypedText(Options::UrlList list, const QString& text) override;
    void focusTypedText(Options::UrlList list) override;
    int selectedRow(Options::UrlList list) const override;
    void clearOpenWindows() override;
    void addOpenWindow(const QString& url, const QString& title) override;
    QList<OpenWindowRow> openWindows() const override;

  private:
    QWidget& m_window;
};
