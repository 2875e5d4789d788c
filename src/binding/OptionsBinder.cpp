#include "binding/OptionsBinder.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include "settings/LastScanText.h"
#include "views/Controls.h"
#include "views/KeyedStatusBar.h"

namespace {

using Box = Options::Box;
using Group = Options::Group;
using UrlList = Options::UrlList;

struct BoxControls {
    Box box;
    const char* names[2];
};

constexpr BoxControls kBoxControls[] = {
    {Box::StartOnStartup, {"chkStartAtStartup(0)", "chkStartAtStartup(1)"}},
    {Box::IeCache, {"chkIEDeleteInternetExplorerCache"}},
    {Box::IeCookies, {"chkIEDeleteInternetExplorerCookies"}},
    {Box::IeTypedUrls, {"chkIEDeleteInternetExplorerTypedUrls"}},
    {Box::IeVisitedUrls, {"chkIEDeleteInternetExplorerVisitedURL"}},
    {Box::IeDownloadFolder, {"chkDeleteInternetExplorerDownloadFolder"}},
    {Box::IeAutoComplete, {"chkIEDeleteAutocompleteFormData"}},
    {Box::RecentDocuments, {"chkWindowsDeleteRecentDocumentList"}},
    {Box::RunHistory, {"chkWindowsDeleteRunHistory"}},
    {Box::FindHistory, {"chkWindowsDeleteFindHistory"}},
    {Box::RecycleBin, {"chkWindowsEmptyRecycleBin"}},
    {Box::Clipboard, {"chkWindowsClearClipboard"}},
    {Box::MediaPlayerPlaylist, {"chkMPClearRecentPlayList"}},
    {Box::MediaPlayerRecentFiles, {"chkMPClearRecentFiles"}},
    {Box::DisableMediaPlayerRecentFiles, {"chkMPDisableRecentFiles"}},
    {Box::DisableMediaPlayerUserIdentifier, {"chkMPDisableSendUserIdentifier"}},
    {Box::CleanOnStartup, {"chkCleanOnStartUp(0)", "chkCleanOnStartUp(1)"}},
    {Box::KazaaRecentFiles, {"chkKazaaRecentFiles"}},
    {Box::KazaaSearches, {"chkKazaaSearches"}},
    {Box::CtrlAllowsPopups, {"chkEnableCTRAllow"}},
};
static_assert(std::size(kBoxControls) == Options::kBoxCount);

// The option buttons of each group, in the order of its members.
struct GroupControls {
    Group group;
    std::vector<const char*> names;
};

const GroupControls kGroupControls[] = {
    {Group::PopupLevel, {"optPopupOption(0)", "optPopupOption(1)", "optPopupOption(2)"}},
    {Group::BlockingRule, {"optBlockingRule(0)", "optBlockingRule(1)"}},
    {Group::ListTarget, {"optWhiteList", "optBlackList"}},
};

constexpr std::pair<UrlList, const char*> kListControls[] = {
    {UrlList::White, "lstWhiteListURLs"},
    {UrlList::Black, "lstBlockPopups"},
};

// The URL lists are list views with one column: a row's text is its first column.
QStringList rowsOf(const QTreeWidget& tree) {
    QStringList rows;
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        rows << tree.topLevelItem(row)->text(0);
    return rows;
}

}  // namespace

OptionsBinder::OptionsBinder(QWidget& window, Options& options, KeyedStatusBar& statusBar)
    : m_options(options), m_statusBar(statusBar) {
    for (const BoxControls& entry : kBoxControls) {
        auto& boxes = m_boxes[std::size_t(entry.box)];
        for (const char* name : entry.names) {
            if (name)
                boxes.push_back(control<QCheckBox>(&window, QString::fromLatin1(name)));
        }
        QCheckBox* first = boxes.front();
        QObject::connect(first, &QCheckBox::stateChanged, &m_connections,
                         [this, first, which = entry.box] {
                             if (!m_showing)
                                 m_options.setBox(which, stateOf(*first));
                         });
        showBox(entry.box);
    }
    for (const GroupControls& entry : kGroupControls) {
        auto& buttons = m_groups[std::size_t(entry.group)];
        for (const char* name : entry.names) {
            QRadioButton* button = control<QRadioButton>(&window, QString::fromLatin1(name));
            buttons.push_back(button);
            QObject::connect(button, &QRadioButton::toggled, &m_connections,
                             [this, group = entry.group] { takeChoice(group); });
        }
        showChoice(entry.group);
    }
    for (const auto& [which, name] : kListControls) {
        QTreeWidget* tree = control<QTreeWidget>(&window, QString::fromLatin1(name));
        m_lists[std::size_t(which)] = tree;
        QAbstractItemModel* rows = tree->model();
        const auto take = [this, which = which] { takeList(which); };
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, &m_connections, take);
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, &m_connections, take);
        QObject::connect(rows, &QAbstractItemModel::rowsMoved, &m_connections, take);
        QObject::connect(rows, &QAbstractItemModel::dataChanged, &m_connections, take);
        QObject::connect(rows, &QAbstractItemModel::modelReset, &m_connections, take);
        QObject::connect(rows, &QAbstractItemModel::layoutChanged, &m_connections, take);
        showList(which);
    }
    m_lastScan = control<QLabel>(&window, QStringLiteral("lblDateOfLastScan"));
    m_lastScan->setText(options.lastScan());

    QObject::connect(&options, &Options::boxChanged, &m_connections,
                     [this](Box which) { showBox(which); });
    QObject::connect(&options, &Options::choiceChanged, &m_connections,
                     [this](Group group) { showChoice(group); });
    QObject::connect(&options, &Options::urlListChanged, &m_connections,
                     [this](UrlList which) { showList(which); });
    QObject::connect(&options, &Options::lastScanChanged, &m_connections,
                     [this](const QString& stamp) {
                         m_lastScan->setText(stamp);
                         m_statusBar.setPanelText(QStringLiteral("lastscan"), lastScanText(stamp));
                     });
}

Options::BoxState OptionsBinder::stateOf(const QCheckBox& box) {
    switch (box.checkState()) {
        case Qt::Unchecked:
            return Options::BoxState::Unticked;
        case Qt::Checked:
            return Options::BoxState::Ticked;
        case Qt::PartiallyChecked:
            return Options::BoxState::Greyed;
    }
    return Options::BoxState::Unticked;
}

void OptionsBinder::show(QCheckBox& box, Options::BoxState state) {
    if (state == Options::BoxState::Greyed)
        box.setTristate(true);
    box.setCheckState(state == Options::BoxState::Unticked ? Qt::Unchecked
                      : state == Options::BoxState::Ticked ? Qt::Checked
                                                           : Qt::PartiallyChecked);
}

QString OptionsBinder::caption(Box which) const {
    return m_boxes[std::size_t(which)].front()->text();
}

// Not guarded: the box's click handlers must run as for a user's click. Each member is given
// the settings' value as it stands then, since a click handler may have changed it meanwhile.
void OptionsBinder::showBox(Box which) {
    for (QCheckBox* box : m_boxes[std::size_t(which)])
        show(*box, m_options.box(which));
}

void OptionsBinder::showChoice(Group group) {
    const QScopedValueRollback showing(m_showing, true);
    const auto& buttons = m_groups[std::size_t(group)];
    const int chosen = m_options.choice(group);
    if (chosen >= 0) {
        buttons[std::size_t(chosen)]->setChecked(true);
        return;
    }
    // An exclusive option cannot be cleared directly; a group without a choice has none
    // checked.
    for (QRadioButton* button : buttons) {
        if (!button->isChecked())
            continue;
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
}

void OptionsBinder::takeChoice(Group group) {
    if (m_showing)
        return;
    const auto& buttons = m_groups[std::size_t(group)];
    for (std::size_t member = 0; member < buttons.size(); ++member) {
        if (buttons[member]->isChecked()) {
            m_options.setOption(group, int(member), true);
            return;
        }
    }
    m_options.setOption(group, m_options.choice(group), false);
}

// Only the rows that differ are replaced, so that an added row leaves the selection as it was
// and a removed row takes only its own item.
void OptionsBinder::showList(UrlList which) {
    const QScopedValueRollback showing(m_showing, true);
    QTreeWidget& tree = *m_lists[std::size_t(which)];
    const QStringList& rows = m_options.urlList(which);
    const QStringList shown = rowsOf(tree);
    qsizetype head = 0;
    while (head < rows.size() && head < shown.size() && rows[head] == shown[head])
        ++head;
    qsizetype tail = 0;
    while (tail < rows.size() - head && tail < shown.size() - head &&
           rows[rows.size() - 1 - tail] == shown[shown.size() - 1 - tail])
        ++tail;
    for (qsizetype row = shown.size() - tail - 1; row >= head; --row)
        delete tree.takeTopLevelItem(int(row));
    for (qsizetype row = head; row < rows.size() - tail; ++row)
        tree.insertTopLevelItem(int(row), new QTreeWidgetItem(QStringList{rows[row]}));
}

void OptionsBinder::takeList(UrlList which) {
    if (!m_showing)
        m_options.setUrlList(which, rowsOf(*m_lists[std::size_t(which)]));
}
