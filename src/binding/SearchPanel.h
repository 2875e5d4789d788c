#pragma once

#include <QObject>
#include <functional>

#include "shredding/PatternEditor.h"
#include "shredding/PatternEditorView.h"
#include "shredding/PatternSearch.h"
#include "shredding/PatternSearchView.h"
#include "shredding/SearchFigures.h"
#include "views/WindowPanel.h"

class Dialogs;
class LabelButton;
class PlatformPaths;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;
class StatusReport;
class WorkStop;

// Binds the two search panels of the main window to the pattern file and the file search:
// the patterns (txtPattern, lstPattern, lbladd, lblModify, lblRemove, chkAutoClean, lblstart)
// and the results (LV1, lblFileSearchProgress, lblFilesFound, lblSpaceWasted, lblDelete,
// lblCancel, the results panel's heading), with the side-bar page pctMenu(0) disabled during a
// search.
class SearchPanel : private PatternEditorView, private PatternSearchView {
  public:
    SearchPanel(QWidget& window, const PlatformPaths& paths, Dialogs& dialogs, StatusReport& status,
                std::function<void(WindowPanel)> showPanel, WorkStop& stop);
    ~SearchPanel() override;
    SearchPanel(const SearchPanel&) = delete;
    SearchPanel& operator=(const SearchPanel&) = delete;

    // The start-up's part: the pattern file created when missing, and the list filled.
    void CheckFileExists() { m_editor.CheckFileExists(); }
    void FillPatternList() { m_editor.FillPatternList(); }

    PatternEditor& editor() { return m_editor; }
    PatternSearch& search() { return m_search; }

  private:
    void connectControls();

    // PatternEditorView
    QString patternText() const override;
    void setPatternText(const QString& text) override;
    void focusPatternText() override;
    void showPatterns(const QStringList& lines) override;
    std::optional<QString> selectedPattern() const override;

    // PatternSearchView
    bool isAutoCleanTicked() const override;
    void showPatternPanel() override;
    void showResultsPanel() override;
    void setSideBarPageEnabled(bool enabled) override;
    void setCleanShown(bool shown) override;
    void setCleanEnabled(bool enabled) override;
    void setCancelEnabled(bool enabled) override;
    void setResultsHeading(const QString& heading, const QString& subHeading) override;
    void clearResults() override;
    void addResults(std::span<const FoundFile> files) override;
    bool isResultTicked(int row) const override;
    void showSearchProgress(const QString& text) override;
    void showCounters(const QString& files, const QString& space) override;
    void letEventsThrough() override;

    std::function<void(WindowPanel)> m_showPanel;
    QLineEdit* m_patternText;
    QTreeWidget* m_patternList;
    QAbstractButton* m_autoClean;
    QTreeWidget* m_results;
    QLabel* m_progress;
    QLabel* m_filesFound;
    QLabel* m_spaceWasted;
    LabelButton* m_clean;
    QLabel* m_cleanPicture;
    LabelButton* m_cancel;
    QLabel* m_cancelPicture;
    QLabel* m_heading;
    QLabel* m_subHeading;
    QWidget* m_sideBarPage;
    QWidget& m_window;
    WorkStop& m_stop;

    SearchFigures::GeneralDate m_dates;  // read by the result rows as they are shown
    PatternEditor m_editor;
    PatternSearch m_search;
    bool m_fillingPatterns = false;
    // Context of the connections to the window's controls: they end with this panel.
    QObject m_connections;
};
