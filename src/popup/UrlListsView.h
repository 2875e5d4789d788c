#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The controls of the three URL list panels, addressed by their names: the two text boxes, the
// two lists, the list of open windows with its check boxes and the options of the open-windows
// panel.
class UrlListsView {
  public:
    struct OpenWindowRow {
        QString url;
        bool ticked = false;
    };

    virtual ~UrlListsView() = default;

    virtual QString boxText(const QString& box) const = 0;
    virtual void setBoxText(const QString& box, const QString& text) = 0;
    virtual void focusBox(const QString& box) = 0;

    virtual QStringList listRows(const QString& list) const = 0;
    virtual void appendListRow(const QString& list, const QString& text) = 0;
    // The selected row's position, or -1 when none is selected.
    virtual int selectedListRow(const QString& list) const = 0;
    virtual void removeListRow(const QString& list, int row) = 0;

    virtual void clearOpenWindows() = 0;
    virtual void addOpenWindow(const QString& url, const QString& title) = 0;
    virtual QList<OpenWindowRow> openWindows() const = 0;

    virtual bool optionValue(const QString& option) const = 0;
};
