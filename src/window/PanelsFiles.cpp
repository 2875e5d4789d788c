// The file panels: the secure delete list, the search patterns and the search results.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "window/LabelButton.h"
#include "window/Panels.h"
#include "window/PanelsCommon.h"
#include "window/PanelsWrappingCheckBox.h"

namespace Panels {

namespace {

const QSize kPatternButton(124, 24);
const QSize kResultButton(80, 24);

// "Verify by reading back", off by default: reading back costs one more read of every file.
// The body has no room to spare beside the buttons, so it sits at the right of the header's
// title line, where nothing moves for it; the heading's box ends before it.
void addVerifyCheckBox(QWidget* panel) {
    QLabel* heading =
        panel->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblHeading"))).first();
    auto* verify = new QCheckBox(QStringLiteral("Verify by reading back"), heading->parentWidget());
    verify->setObjectName(QStringLiteral("chkVerifyShred"));
    verify->setAccessibleDescription(
        QStringLiteral("After the last pass, read each file back from the device and compare"));
    verify->adjustSize();
    // On the title line only: the subtitle's box begins right below it.
    const int lineBottom = heading->geometry().bottom() + 1;
    verify->setGeometry(kPanelArea.width() - kBodyMargin - verify->width(), 0, verify->width(),
                        std::min(verify->height(), lineBottom));
    heading->resize(verify->x() - heading->x() - kBodyMargin, heading->height());
}

void addSecureDeletePanel(QWidget* host) {
    QWidget* panel = makePanel(host, WindowPanel::SecureDelete, QStringLiteral("Secure Delete..."),
                               QStringLiteral("Permanently delete files from your PC"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(8);

    auto* files = new QTableWidget(0, 2, panel);
    files->setObjectName(QStringLiteral("msfgFileToDelete"));
    files->setAccessibleName(QStringLiteral("Files to delete permanently"));
    files->setHorizontalHeaderLabels({QStringLiteral("S.No"), QStringLiteral("File")});
    files->verticalHeader()->hide();
    files->verticalHeader()->setDefaultSectionSize(files->fontMetrics().height() + 6);
    files->horizontalHeader()->resizeSection(0, 48);
    files->horizontalHeader()->setStretchLastSection(true);
    files->setSelectionBehavior(QAbstractItemView::SelectRows);
    files->setSelectionMode(QAbstractItemView::SingleSelection);
    files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->addWidget(files, 0, 0, 1, 4);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    grid->addWidget(
        makeFaceButton(panel, QStringLiteral("lblBrowseFileToDelete"), QStringLiteral("Browse")), 1,
        1);
    grid->addWidget(
        makeFaceButton(panel, QStringLiteral("lblRemoveFileToDelete"), QStringLiteral("Remove")), 1,
        2);
    grid->addWidget(
        makeFaceButton(panel, QStringLiteral("lblDeleteNow"), QStringLiteral("Delete Now")), 1, 3);

    makeLineFrame(panel,
                  {QStringLiteral("lineDelete(2)"), QStringLiteral("lineDelete(1)"),
                   QStringLiteral("lineDelete(0)"), QStringLiteral("lineDelete(3)")},
                  panel->findChild<QWidget*>(QStringLiteral("lblBrowseFileToDelete")));
    addVerifyCheckBox(panel);
}

void addPatternPanel(QWidget* host) {
    QWidget* panel =
        makePanel(host, WindowPanel::Search, QStringLiteral(" Secured Search and Delete Files"),
                  QStringLiteral("Search files on your computer and  Delete Securely"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(0, 1);

    grid->addWidget(
        makeTextBox(panel, QStringLiteral("txtPattern"), QStringLiteral("File name pattern")), 0,
        0);
    addPictureButton(grid,
                     makePictureButton(panel, QStringLiteral("imgAdd"), QStringLiteral("lbladd"),
                                       QStringLiteral("Add"), kPatternButton),
                     0, 1);
    grid->addWidget(makeListView(panel, QStringLiteral("lstPattern"), {QStringLiteral("Pattern")},
                                 QStringLiteral("Saved file name patterns")),
                    1, 0, 3, 1);
    addPictureButton(
        grid,
        makePictureButton(panel, QStringLiteral("imgModify"), QStringLiteral("lblModify"),
                          QStringLiteral("Modify"), kPatternButton),
        1, 1, Qt::AlignTop);
    addPictureButton(
        grid,
        makePictureButton(panel, QStringLiteral("imgRemove"), QStringLiteral("lblRemove"),
                          QStringLiteral("Remove"), kPatternButton),
        2, 1, Qt::AlignTop);
    grid->setRowStretch(3, 1);
    grid->addWidget(
        makeCheckBox(panel, QStringLiteral("chkAutoClean"), QStringLiteral("Clean Automatically")),
        4, 0);
    addPictureButton(
        grid,
        makePictureButton(panel, QStringLiteral("imgStart"), QStringLiteral("lblstart"),
                          QStringLiteral("Start File Search"), kPatternButton),
        4, 1);

    makeLineFrame(panel,
                  {QStringLiteral("Line10"), QStringLiteral("Line9"), QStringLiteral("Line8"),
                   QStringLiteral("Line11")},
                  panel->findChild<QWidget*>(QStringLiteral("imgAdd")));
}

void addResultsPanel(QWidget* host) {
    QWidget* panel = makePanel(host, WindowPanel::SearchResults, QStringLiteral(" Search Results"),
                               QStringLiteral("You Can Select And Delete Files"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(0, 1);

    QLabel* progress = makeText(panel, QStringLiteral("lblFileSearchProgress"),
                                QStringLiteral("Welcome to file search"));
    // Long paths pass through here during a search; they must not widen the panel.
    progress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(progress, 0, 0, 1, 3);

    QTreeWidget* results = makeListView(panel, QStringLiteral("LV1"),
                                        {QStringLiteral("File Name"), QStringLiteral("Location"),
                                         QStringLiteral("Size"), QStringLiteral("Date Modified")},
                                        QStringLiteral("Files found; tick the ones to delete"));
    results->header()->resizeSection(0, twips(2000));
    results->header()->resizeSection(1, twips(1440));
    results->header()->resizeSection(2, twips(1440));
    results->header()->resizeSection(3, twips(1440));
    grid->addWidget(results, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);

    grid->addWidget(
        makeText(panel, QStringLiteral("lblFilesFound"), QStringLiteral("Files Found: 0")), 2, 0);
    grid->addWidget(
        makeText(panel, QStringLiteral("lblSpaceWasted"), QStringLiteral("Disk Space: 0 MB")), 3,
        0);
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(6);
    addPictureButton(
        buttons,
        makePictureButton(panel, QStringLiteral("imgDelete"), QStringLiteral("lblDelete"),
                          QStringLiteral("Clean"), kResultButton),
        0, 0);
    addPictureButton(
        buttons,
        makePictureButton(panel, QStringLiteral("imgCancel"), QStringLiteral("lblCancel"),
                          QStringLiteral("Cancel"), kResultButton),
        0, 1);
    grid->addLayout(buttons, 2, 1, 2, 2, Qt::AlignRight | Qt::AlignVCenter);

    makeLineFrame(panel,
                  {QStringLiteral("Line16"), QStringLiteral("Line15"), QStringLiteral("Line14"),
                   QStringLiteral("Line17")},
                  panel->findChild<QWidget*>(QStringLiteral("imgDelete")));
}

}  // namespace

void addFilesPanels(QWidget* host) {
    addSecureDeletePanel(host);
    addPatternPanel(host);
    addResultsPanel(host);
}

}  // namespace Panels
