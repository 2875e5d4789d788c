#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <functional>

#include "cleaning/CleanPreview.h"

// The preview of a clean as the window's status box shows it: a first line saying that nothing
// was deleted, then per category a heading with its counts and the size of what would go, the
// items that would go and then those that would stay, each with why. Each of the two groups
// shows at most kItemsShown items and counts the rest: a cache lists thousands of entries,
// which nobody reads in a box, while the heading still counts them all. A category is named by
// its check box's caption; the pattern sweep, which has none, as the files matching the search
// patterns.
class CleanPreviewText {
  public:
    static constexpr int kItemsShown = 20;

    using BoxCaption = std::function<QString(Options::Box box)>;

    // Sizes are written in the locale's way.
    explicit CleanPreviewText(BoxCaption caption, QLocale locale = QLocale());

    QString nameOf(CleanCategories::Step step) const;
    // Shown while the category is being listed.
    QString progress(CleanCategories::Step step) const;
    QString of(const QList<CategoryListing>& listings) const;

  private:
    QStringList linesOf(const CategoryListing& listing) const;
    QString heading(const CategoryListing& listing) const;
    QString itemLine(const PreviewItem& item) const;
    QString size(qint64 bytes) const;

    BoxCaption m_caption;
    QLocale m_locale;
};
