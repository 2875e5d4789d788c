#pragma once

#include <QString>

#include "settings/Options.h"

class cBrowsers;
class Dialogs;
class UrlListsView;

// Editing the white and black lists of the settings: typed patterns added and rows removed,
// and the open browser windows added to either list as a whole address or as their site.
class UrlLists {
  public:
    UrlLists(UrlListsView& view, Options& options, Dialogs& dialogs);

    // "Add" of a list panel: the typed text becomes a row of the list.
    void addTypedPattern(Options::UrlList list);
    // "Remove" of a list panel: the selected row goes after the user agreed.
    void removeSelectedRow(Options::UrlList list);
    void FillOpenBrowsers(const cBrowsers& browsers);
    // "Add URL": every ticked open window goes onto the chosen list unless a row covers it. The
    // row is the address (or its site) with its wildcard characters bracketed, so that it
    // matches that address.
    void addTickedWindows();

    // An address reduced to its scheme, two slashes, host and one slash; an address without
    // two slashes stays as it is.
    static QString siteOf(const QString& address);

  private:
    UrlListsView& m_view;
    Options& m_options;
    Dialogs& m_dialogs;
};
