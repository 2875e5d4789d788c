#pragma once

#include <QString>

class cBrowsers;
class Dialogs;
class UrlListsView;

// Editing the white and black lists: typed patterns added and rows removed, and the open browser
// windows added to either list as a whole address or as their site.
class UrlLists {
  public:
    static inline const QString kWhiteList = QStringLiteral("lstWhiteListURLs");
    static inline const QString kBlackList = QStringLiteral("lstBlockPopups");

    UrlLists(UrlListsView& view, Dialogs& dialogs);

    // "Add" of a list panel: the typed text of box becomes a row of list.
    void addTypedPattern(const QString& box, const QString& list);
    // "Remove" of a list panel: the selected row goes after the user agreed.
    void removeSelectedRow(const QString& list);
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
    Dialogs& m_dialogs;
};
