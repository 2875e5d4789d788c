#pragma once

#include "cleaning/CheckListView.h"

class QListWidget;

// The lines of a list box of the window; in a checkable one every line carries a check box.
class ListWidgetLines : public CheckListView {
  public:
    ListWidgetLines(QListWidget& list, bool checkable);

    QList<Line> lines() const override;
    void setLines(const QStringList& texts) override;
    bool isEmpty() const override;
    // Ticks every line of a checkable list.
    void tickAll();

  private:
    QListWidget& m_list;
    bool m_checkable;
};
