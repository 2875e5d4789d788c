#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A list box of the window whose lines may carry a tick: the scratch list of cache addresses
// and the list of cookies to keep.
class CheckListView {
  public:
    struct Line {
        QString text;
        bool ticked = false;

        bool operator==(const Line&) const = default;
    };

    virtual ~CheckListView() = default;
    // The lines from the first to the last.
    virtual QList<Line> lines() const = 0;
    // Replaces every line by these, none of them ticked.
    virtual void setLines(const QStringList& texts) = 0;
    virtual bool isEmpty() const = 0;
};
