#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What editing the search patterns needs of the window: the text box for a pattern and the
// list of the saved ones. The main window's pattern panel implements it; tests record it.
class PatternEditorView {
  public:
    virtual ~PatternEditorView() = default;

    // The text box.
    virtual QString patternText() const = 0;
    virtual void setPatternText(const QString& text) = 0;
    virtual void focusPatternText() = 0;

    // The list: one item per line of the pattern file, text as stored.
    virtual void showPatterns(const QStringList& lines) = 0;
    // The text of the first selected item, if any.
    virtual std::optional<QString> selectedPattern() const = 0;
};
