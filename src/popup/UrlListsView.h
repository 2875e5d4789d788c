#pragma once

#include <QList>
#include <QString>

#include "settings/Options.h"

// What the three URL list panels show besides the lists themselves (the settings hold those):
// the text box and the selected row of each list panel, and the list of open windows with its
// check boxes.
class UrlListsView {
  public:
    struct OpenWindowRow {
        QString url;
        bool ticked = false;
    };

    virtual ~UrlListsView() = default;

    // The text box of the list's panel.
    virtual QString typedText(Options::UrlList list) const = 0;
    virtual void setTypedText(Options::UrlList list, const QString& text) = 0;
    virtual void focusTypedText(Options::UrlList list) = 0;
    // The selected row's position in the list, or -1 when none is selected.
    virtual int selectedRow(Options::UrlList list) const = 0;

    virtual void clearOpenWindows() = 0;
    virtual void addOpenWindow(const QString& url, const QString& title) = 0;
    virtual QList<OpenWindowRow> openWindows() const = 0;
};
