#pragma once

#include <QString>
#include <span>

#include "shredding/FoundFile.h"

// What the file search needs of the window: the "Clean Automatically" box, the result list, the
// progress texts, the "Clean" and "Cancel" buttons and the navigation. The main window's
// panels implement it; tests record it.
class PatternSearchView {
  public:
    virtual ~PatternSearchView() = default;

    virtual bool isAutoCleanTicked() const = 0;
    // Bring the panel of the patterns or the panel of the results to the front.
    virtual void showPatternPanel() = 0;
    virtual void showResultsPanel() = 0;
    // The side-bar page that leads to the search panels.
    virtual void setSideBarPageEnabled(bool enabled) = 0;

    // "Clean" and "Cancel", each with its picture.
    virtual void setCleanShown(bool shown) = 0;
    virtual void setCleanEnabled(bool enabled) = 0;
    virtual void setCancelEnabled(bool enabled) = 0;
    virtual void setResultsHeading(const QString& heading, const QString& subHeading) = 0;

    // The result list: a row for each file with its name, its location, its size in bytes as
    // decimal digits and its last change in the locale's general date form, each added ticked.
    virtual void clearResults() = 0;
    virtual void addResults(std::span<const FoundFile> files) = 0;
    virtual bool isResultTicked(int row) const = 0;

    // The line naming what the search is at, and the two counter lines.
    virtual void showSearchProgress(const QString& text) = 0;
    virtual void showCounters(const QString& files, const QString& space) = 0;

    // Lets the window process its pending events: repaints, and a click on "Cancel".
    virtual void letEventsThrough() = 0;
};
