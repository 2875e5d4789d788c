#include "binding/SearchPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include "fs/WorkStop.h"
#include "platform/PlatformPaths.h"
#include "views/Controls.h"
#include "window/LabelButton.h"

namespace {

// A control hidden during a search keeps its place, so that its neighbour does not move.
void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// A row of the result list, ticked. Its date is written only when it is first asked for: a search
// may list thousands of files, of which a screenful is ever shown.
class ResultItem : public QTreeWidgetItem {
  public:
    static constexpr int kDateColumn = 3;

    ResultItem(const FoundFile& file, SearchFigures::GeneralDate& dates)
        : QTreeWidgetItem(QStringList{file.name, file.location, QString::number(file.size)}),
          m_modified(file.lastModified),
          m_dates(dates) {
        setCheckState(0, Qt::Checked);
    }

    QVariant data(int column, int role) const override {
        if (column != kDateColumn || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QTreeWidgetItem::data(column, role);
        if (m_dateText.isNull())
            m_dateText = m_dates(m_modified);
        return m_dateText;
    }

  private:
    QDateTime m_modified;
    SearchFigures::GeneralDate& m_dates;
    mutable QString m_dateText;
};

}  // namespace

SearchPanel::SearchPanel(QWidget& window, const PlatformPaths& paths, Dialogs& dialogs,
                         StatusReport& status, std::function<void(WindowPanel)> showPanel,
                         WorkStop& stop)
    : m_showPanel(std::move(showPanel)),
      m_patternText(control<QLineEdit>(&window, QStringLiteral("txtPattern"))),
      m_patternList(control<QTreeWidget>(&window, QStringLiteral("lstPattern"))),
      m_autoClean(control<QAbstractButton>(&window, QStringLiteral("chkAutoClean"))),
      m_results(control<QTreeWidget>(&window, QStringLiteral("LV1"))),
      m_progress(control<QLabel>(&window, QStringLiteral("lblFileSearchProgress"))),
      m_filesFound(control<QLabel>(&window, QStringLiteral("lblFilesFound"))),
      m_spaceWasted(control<QLabel>(&window, QStringLiteral("lblSpaceWasted"))),
      m_clean(control<LabelButton>(&window, QStringLiteral("lblDelete"))),
      m_cleanPicture(control<QLabel>(&window, QStringLiteral("imgDelete"))),
      m_cancel(control<LabelButton>(&window, QStringLiteral("lblCancel"))),
      m_cancelPicture(control<QLabel>(&window, QStringLiteral("imgCancel"))),
      m_heading(
          control<QLabel>(&window, member("lblHeading", indexOf(WindowPanel::SearchResults)))),
      m_subHeading(
          control<QLabel>(&window, member("lblSubHeading", indexOf(WindowPanel::SearchResults)))),
      m_sideBarPage(control<QWidget>(&window, member("pctMenu", indexOf(SideBarGroup::General)))),
      m_window(window),
      m_stop(stop),
      m_editor(PatternFile::inProgramFolder(paths), dialogs, *this),
      m_search(PatternFile::inProgramFolder(paths), Drives(paths.environment()), dialogs, status,
               *this, stop) {
    keepPlaceWhenHidden(m_clean);
    keepPlaceWhenHidden(m_cleanPicture);
    connectControls();
}

SearchPanel::~SearchPanel() {
    // The rows read the date format kept here.
    m_results->clear();
}

void SearchPanel::connectControls() {
    const auto onClick = [this](const char* name, auto action) {
        QObject::connect(control<LabelButton>(&m_window, QString::fromLatin1(name)),
                         &LabelButton::clicked, &m_connections, action);
    };
    onClick("lbladd", [this] { m_editor.AddPattern(); });
    onClick("lblModify", [this] { m_editor.modifySelectedPattern(); });
    onClick("lblRemove", [this] { m_editor.RemovePattern(); });
    onClick("lblstart", [this] { m_search.StartFileSearch(); });
    onClick("lblCancel", [this] { m_search.Cancel(); });
    onClick("lblDelete", [this] { m_search.Clean(); });

    // A click, or a move of the selection by keyboard; not the refilling of the list.
    QObject::connect(m_patternList, &QTreeWidget::itemClicked, &m_connections,
                     [this] { m_editor.patternClicked(); });
    QObject::connect(m_patternList, &QTreeWidget::itemSelectionChanged, &m_connections, [this] {
        if (!m_fillingPatterns)
            m_editor.patternClicked();
    });
}

QString SearchPanel::patternText() const {
    return m_patternText->text();
}

void SearchPanel::setPatternText(const QString& text) {
    m_patternText->setText(text);
}

void SearchPanel::focusPatternText() {
    m_patternText->setFocus(Qt::OtherFocusReason);
}

void SearchPanel::showPatterns(const QStringList& lines) {
    QScopedValueRollback filling(m_fillingPatterns, true);
    m_patternList->clear();
    QList<QTreeWidgetItem*> items;
    for (const QString& line : lines)
        items.append(new QTreeWidgetItem(QStringList{line}));
    m_patternList->addTopLevelItems(items);
}

std::optional<QString> SearchPanel::selectedPattern() const {
    const QList<QTreeWidgetItem*> selected = m_patternList->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first()->text(0);
}

bool SearchPanel::isAutoCleanTicked() const {
    return m_autoClean->isChecked();
}

void SearchPanel::showPatternPanel() {
    m_showPanel(WindowPanel::Search);
}

void SearchPanel::showResultsPanel() {
    m_showPanel(WindowPanel::SearchResults);
}

void SearchPanel::setSideBarPageEnabled(bool enabled) {
    m_sideBarPage->setEnabled(enabled);
}

void SearchPanel::setCleanShown(bool shown) {
    m_clean->setVisible(shown);
    m_cleanPicture->setVisible(shown);
}

void SearchPanel::setCleanEnabled(bool enabled) {
    m_clean->setEnabled(enabled);
    m_cleanPicture->setEnabled(enabled);
}

void SearchPanel::setCancelEnabled(bool enabled) {
    m_cancel->setEnabled(enabled);
    m_cancelPicture->setEnabled(enabled);
}

void SearchPanel::setResultsHeading(const QString& heading, const QString& subHeading) {
    m_heading->setText(heading);
    m_subHeading->setText(subHeading);
}

void SearchPanel::clearResults() {
    m_results->clear();
}

void SearchPanel::addResults(std::span<const FoundFile> files) {
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(files.size()));
    for (const FoundFile& file : files)
        items.append(new ResultItem(file, m_dates));
    m_results->addTopLevelItems(items);
}

bool SearchPanel::isResultTicked(int row) const {
    const QTreeWidgetItem* item = m_results->topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void SearchPanel::showSearchProgress(const QString& text) {
    m_progress->setText(text);
}

void SearchPanel::showCounters(const QString& files, const QString& space) {
    m_filesFound->setText(files);
    m_spaceWasted->setText(space);
}

void SearchPanel::letEventsThrough() {
    m_stop.letEventsThrough();
}
