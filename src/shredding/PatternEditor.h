#pragma once

#include <QString>

#include "shredding/PatternFile.h"

class Dialogs;
class PatternEditorView;

// The user's side of the pattern file: Add, Modify and Remove with their messages, the list
// refilled after every change, and the selection that Remove works on.
class PatternEditor {
  public:
    PatternEditor(PatternFile file, Dialogs& dialogs, PatternEditorView& view);

    // Creates the pattern file empty when it is missing.
    void CheckFileExists();
    // Shows the lines of the pattern file in the list; a file that cannot be read is reported
    // (once, however often the list is refilled) and shows an empty list.
    void FillPatternList();

    // "Add": the text box's text as a new pattern.
    void AddPattern();
    // "Modify": asks for a new text for the selected pattern.
    void modifySelectedPattern();
    void ModifyPattern(const QString& sPattern, const QString& sOldPattern);
    // A click on the list: the clicked pattern goes into the text box and becomes what Remove
    // removes.
    void patternClicked();
    // "Remove": the patterns named by the last click, split at commas.
    void RemovePattern();

    // The text of the pattern selected at the last click; kept when the list is refilled.
    const QString& selectionText() const { return m_selection; }

  private:
    void showMessage(const QString& text);
    // Tells the user when a change could not be made.
    void reportOutcome(PatternFile::Outcome outcome, const QString& error);
    void reportUnreadable(const QString& error);

    PatternFile m_file;
    Dialogs& m_dialogs;
    PatternEditorView& m_view;
    QString m_selection;
    // The read failure the user was last told of; a list refilled again and again reports it
    // once.
    QString m_reportedReadError;
};
