#include "shredding/PatternEditor.h"

#include "platform/Dialogs.h"
#include "shredding/PatternEditorView.h"

namespace {

const QString kTitle = QStringLiteral("Dorvane");
const QString kDuplicate = QStringLiteral("You have already this Pattern in the List");

}  // namespace

PatternEditor::PatternEditor(PatternFile file, Dialogs& dialogs, PatternEditorView& view)
    : m_file(std::move(file)), m_dialogs(dialogs), m_view(view) {}

void PatternEditor::CheckFileExists() {
    m_file.createWhenMissing();
}

void PatternEditor::FillPatternList() {
    m_view.showPatterns(m_file.readLines().value_or(QStringList()));
}

void PatternEditor::AddPattern() {
    const QString pattern = m_view.patternText();
    if (pattern.isEmpty()) {
        showMessage(QStringLiteral("Please Input Some Pattern"));
        m_view.focusPatternText();
        return;
    }
    if (m_file.add(pattern) == PatternFile::Outcome::Duplicate)
        showMessage(kDuplicate);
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
        m_dialogs.input(QStringLiteral("Please Specify New Pattern"), kTitle, *selected);
    if (answer.isEmpty()) {
        showMessage(QStringLiteral("You Must Specify a pattern"));
        return;
    }
    ModifyPattern(answer, *selected);
}

void PatternEditor::ModifyPattern(const QString& sPattern, const QString& sOldPattern) {
    if (m_file.modify(sPattern, sOldPattern) == PatternFile::Outcome::Duplicate) {
        showMessage(kDuplicate);
        m_view.setPatternText(QString());
        return;
    }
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
    m_file.remove(m_selection);
    m_view.setPatternText(QString());
    FillPatternList();
}

void PatternEditor::showMessage(const QString& text) {
    m_dialogs.information(text, kTitle, DialogIcon::None);
}
