#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "cleaning/CleanCategories.h"

// One thing a clean would touch: a file, a store entry, a list's value, a setting.
struct PreviewItem {
    enum class State { WillGo, LeftAlone };

    QString what;       // a path, or a store entry as the user would name it
    qint64 bytes = -1;  // -1 where the size means nothing (a row of a database)
    State state = State::WillGo;
    // Why it is left alone; for an item that goes, what of it survives (the content of a
    // file that has other names, say), or empty.
    QString reason;

    bool operator==(const PreviewItem&) const = default;
};

// What one category's clean would do now, item by item. A category whose items cannot be
// listed yet says so (previewed is false) rather than guessing.
struct CategoryListing {
    CleanCategories::Step step = CleanCategories::Step::PatternSweep;
    bool previewed = true;
    QList<PreviewItem> items;
    // Folders the listing could not look into: what they hold is not listed, and the clean
    // cannot reach it either.
    int unreadableFolders = 0;
    // The items that are whole stores left alone (a browser's database, its settings), each as
    // "<item>: <reason>": the clean does nothing to them and says so, and so does the preview.
    QStringList storesLeftAlone = {};

    qsizetype count(PreviewItem::State state) const;
    // The bytes of the items that would go; sizes that mean nothing are left out.
    qint64 bytesToGo() const;
};

// A category that can tell, deleting nothing, what its clean would delete and what it would
// have to leave. The listing is exact: a clean right after it deletes the items listed as going
// and nothing else, unless something changed in between.
class CategoryPreview {
  public:
    virtual ~CategoryPreview() = default;
    virtual CategoryListing list() = 0;
};

// A category that has no listing of its own yet.
class UnlistedCategory : public CategoryPreview {
  public:
    explicit UnlistedCategory(CleanCategories::Step step) : m_step(step) {}
    CategoryListing list() override { return {m_step, false, {}}; }

  private:
    CleanCategories::Step m_step;
};
