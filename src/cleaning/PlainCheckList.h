#pragma once

#include "cleaning/CheckListView.h"

// A check list without a window: what the cleaners work on where nobody sees the lines.
class PlainCheckList : public CheckListView {
  public:
    QList<Line> lines() const override { return m_lines; }
    void setLines(const QStringList& texts) override {
        m_lines.clear();
        for (const QString& text : texts)
            m_lines.append({text, false});
    }
    bool isEmpty() const override { return m_lines.isEmpty(); }
    void setLines(QList<Line> lines) { m_lines = std::move(lines); }

  private:
    QList<Line> m_lines;
};
