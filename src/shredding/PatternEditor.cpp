#include "shredding/PatternEditor.h"

#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"
#include "shredding/PatternEditorView.h"

namespace {

const QString kDuplicate = QStringLiteral("You have already this Pattern in the List");

}  // namespace

PatternEditor::PatternEditor(PatternFile file, Dialogs& dialogs, PatternEditorView& view)
    : m_file(std::move(file)), m_dialogs(dialogs), m_view(view) {}

void PatternEditor::CheckFileExists() {
    m_file.createWhenMissing();
}

void PatternEditor::FillPatternList() {
    QString error;
    const std::optional<QStringList> lines = m_file.readLines(&error);
    if (lines || error.isEmpty())
        m_reportedReadError.clear();
    else if (error != m_reportedReadError)
        reportUnreadable(error);
    m_view.showPatterns(lines.value_or(QStringList()));
}

void PatternEditor::AddPattern() {
    const QString pattern = m_view.patternText();
    if (pattern.isEmpty()) {
        showMessage(QStringLiteral("Please Input Some Pattern"));
        m_view.focusPatternText();
        return;
    }
    QString error;
    const PatternFile::Outcome outcome = m_file.add(pattern, &error);
    if (outcome == PatternFile::Outcome::Duplicate)
        showMessage(kDuplicate);
    else
        reportOutcome(outcome, error);
    m_view.setPatternText(QString());
    FillPatternList();
}

void PatternEditor::modifySelectedPattern() {
    const std::optional<QString> selected = m_view.selectedPattern();
    if (!selected) {
        showMessage(QStringLiteral("You Must Select a pattern to Modify"));
        return;
    }
    const QString answer =
        m_dialogs.input(QStringLiteral("Please Specify New Pattern"), programTitle(), *selected);
    if (answer.isEmpty()) {
        showMessage(QStringLiteral("You Must Specify a pattern"));
        return;
    }
    ModifyPattern(answer, *selected);
}

void PatternEditor::ModifyPattern(const QString& sPattern, const QString& sOldPattern) {
    QString error;
    const PatternFile::Outcome outcome = m_file.modify(sPattern, sOldPattern, &error);
    if (outcome == PatternFile::Outcome::Duplicate) {
        showMessage(kDuplicate);
        m_view.setPatternText(QString());
        return;
    }
    reportOutcome(outcome, error);
    m_view.setPatternText(QString());
    FillPatternList();
}

void PatternEditor::patternClicked() {
    const std::optional<QString> selected = m_view.selectedPattern();
    if (!selected) {
        m_selection.clear();
        return;
    }
    m_view.setPatternText(*selected);
    m_selection = *selected;
}

void PatternEditor::RemovePattern() {
    if (m_selection.isEmpty()) {
        showMessage(QStringLiteral("Please Select a pattern to Delete"));
        return;
    }
    QString error;
    reportOutcome(m_file.remove(m_selection, &error), error);
    m_view.setPatternText(QString());
    FillPatternList();
}

void PatternEditor::showMessage(const QString& text) {
    m_dialogs.information(text, programTitle(), DialogIcon::None);
}

void PatternEditor::reportOutcome(PatternFile::Outcome outcome, const QString& error) {
    switch (outcome) {
        case PatternFile::Outcome::Written:
        case PatternFile::Outcome::Duplicate:
            break;
        case PatternFile::Outcome::Unreadable:
            reportUnreadable(error);
            break;
        case PatternFile::Outcome::WriteFailed:
            m_dialogs.information(QStringLiteral("The patterns could not be saved: ") + error,
                                  programTitle(), DialogIcon::Warning);
            break;
    }
}

void PatternEditor::reportUnreadable(const QString& error) {
    m_reportedReadError = error;
    m_dialogs.information(PatternFile::fileName() +
                              QStringLiteral(" could not be read and was left as it is: ") + error,
                          programTitle(), DialogIcon::Warning);
}
