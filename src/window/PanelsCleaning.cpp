// The panels of the clean run: the three category panels, the keep-cookies panel and the
// clean-status panel.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

#include "settings/Options.h"
#include "window/LabelButton.h"
#include "window/Panels.h"
#include "window/PanelsCommon.h"
#include "window/PanelsWrappingCheckBox.h"

namespace Panels {

namespace {

const QSize kSmallButton(96, 24);

void addInternetExplorerPanel(QWidget* host) {
    QWidget* panel = makePanel(host, WindowPanel::Browser, QStringLiteral("Internet Explorer..."),
                               QStringLiteral("Delete all tracks of your browsing"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(0, 1);

    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkIEDeleteAutocompleteFormData"),
                                 QStringLiteral("Delete Internet Explorer Autocomplete Form Data "
                                                "and Password")),
                    0, 0, 1, 2);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkIEDeleteInternetExplorerCache"),
                                 QStringLiteral("Delete Internet Explorer Cache(Temporary IE "
                                                "Files)")),
                    1, 0, 1, 2);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkIEDeleteInternetExplorerCookies"),
                                 QStringLiteral("Delete Internet Explorer Cookies")),
                    2, 0);
    addPictureButton(grid,
                     makePictureButton(panel, QStringLiteral("imgKeepAllCookies"),
                                       QStringLiteral("lblKeepCookies"),
                                       QStringLiteral("Keep Cookies"), kSmallButton),
                     2, 1, Qt::AlignRight);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkIEDeleteInternetExplorerTypedUrls"),
                                 QStringLiteral("Delete Internet Explorer Typed URL History")),
                    3, 0, 1, 2);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkIEDeleteInternetExplorerVisitedURL"),
                                 QStringLiteral("Delete Internet Explorer Visited URL History")),
                    4, 0, 1, 2);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkDeleteInternetExplorerDownloadFolder"),
                                 QStringLiteral("Delete Internet Explorer Download Folder")),
                    5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    addPictureButton(
        grid,
        makePictureButton(panel, QStringLiteral("imgSelectAllIE"), QStringLiteral("lblSelectAllIE"),
                          QStringLiteral("Select All"), kSmallButton),
        7, 1, Qt::AlignRight);

    // Scratch list of cache addresses for the clean run; never shown.
    auto* scratch = new QListWidget(panel);
    scratch->setObjectName(QStringLiteral("List1"));
    scratch->setAccessibleName(QStringLiteral("Cache addresses"));
    scratch->hide();

    makeLineFrame(panel,
                  {QStringLiteral("lineIE(2)"), QStringLiteral("lineIE(1)"),
                   QStringLiteral("lineIE(0)"), QStringLiteral("lineIE(3)")},
                  panel->findChild<QWidget*>(QStringLiteral("imgSelectAllIE")));
}

void addWindowsPanel(QWidget* host) {
    QWidget* panel = makePanel(host, WindowPanel::Windows, QStringLiteral("Windows..."),
                               QStringLiteral("Delete All Traces From Your Operating System"));
    auto* column = new QVBoxLayout(panel);
    setBodyMargins(panel);
    column->setSpacing(8);
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkWindowsClearClipboard"),
                                   QStringLiteral("Delete Windows Clipboard")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkWindowsDeleteRecentDocumentList"),
                                   QStringLiteral("Delete Recent Document List (Start -> "
                                                  "Documents)")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkWindowsDeleteRunHistory"),
                                   QStringLiteral("Delete Run History (Start -> Run)")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkWindowsEmptyRecycleBin"),
                                   QStringLiteral("Empty Recycle Bin")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkWindowsDeleteFindHistory"),
                                   QStringLiteral("Delete Find History (Start -> Find "
                                                  "Files/Folders)")));
    column->addStretch(1);
}

void addMediaPlayerPanel(QWidget* host) {
    QWidget* panel = makePanel(host, WindowPanel::MediaPlayer, QStringLiteral("Media Player..."),
                               QStringLiteral("Clean your privacy files from media player..."));
    auto* column = new QVBoxLayout(panel);
    setBodyMargins(panel);
    column->setSpacing(8);
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkMPClearRecentFiles"),
                                   QStringLiteral("Clear Recent Files in Media Player")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkMPClearRecentPlayList"),
                                   QStringLiteral("Clear Recent Playlist In Media Player")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkMPDisableRecentFiles"),
                                   QStringLiteral("Disable Recent Files in Media Player")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkMPDisableSendUserIdentifier"),
                                   QStringLiteral("Disable Send User Identifier in Media Player")));
    column->addSpacing(10);
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkKazaaRecentFiles"),
                                   QStringLiteral("Clean Recent Kazaa Files")));
    column->addWidget(makeCheckBox(panel, QStringLiteral("chkKazaaSearches"),
                                   QStringLiteral("Clean Kazaa Searches")));
    column->addStretch(1);
}

void addKeepCookiesPanel(QWidget* host) {
    QWidget* panel = makePanel(host, WindowPanel::KeepCookies, QStringLiteral("Keep these cookies"),
                               QStringLiteral("Select the cookies that you donot want to delete"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(8);

    auto* cookies = new QListWidget(panel);
    cookies->setObjectName(QStringLiteral("lstKeepCookies"));
    cookies->setAccessibleName(QStringLiteral("Cookies; tick the ones to keep"));
    grid->addWidget(cookies, 0, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    addPictureButton(grid,
                     makePictureButton(panel, QStringLiteral("imgKeepCookiesSelectAll"),
                                       QStringLiteral("lblKeepCookiesSelectAll"),
                                       QStringLiteral("Select All"), kSmallButton),
                     1, 1);
    addPictureButton(grid,
                     makePictureButton(panel, QStringLiteral("imgKeepCookiesKeep"),
                                       QStringLiteral("lblKeepCookiesKeep"),
                                       QStringLiteral("Keep Cookies"), kSmallButton),
                     1, 2);

    makeLineFrame(panel,
                  {QStringLiteral("lineIE(6)"), QStringLiteral("lineIE(5)"),
                   QStringLiteral("lineIE(4)"), QStringLiteral("lineIE(7)")},
                  panel->findChild<QWidget*>(QStringLiteral("imgKeepCookiesKeep")));
}

void addCleanStatusPanel(QWidget* host) {
    QWidget* panel =
        makePanel(host, WindowPanel::CleanStatus, QStringLiteral("System Clean Status"),
                  QStringLiteral("All the files that compromise your security are being cleaned"));
    auto* grid = new QGridLayout(panel);
    setBodyMargins(panel);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);

    // The box scrolls: a shred report or a preview's listing is longer than the box is high.
    auto* box = new QScrollArea(panel);
    box->setObjectName(QStringLiteral("scrProgressIndicator"));
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setBackgroundRole(QPalette::Base);
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setMinimumHeight(76);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Reached by Tab, so that the keyboard scrolls it too.
    box->setFocusPolicy(Qt::StrongFocus);
    box->setAccessibleName(QStringLiteral("Cleaning status"));
    QLabel* progress = makeText(box, QStringLiteral("lblProgressIndicator"),
                                QStringLiteral("Cleaning Status") + QStringLiteral("\r\n"), true);
    progress->setAlignment(Qt::AlignCenter);
    progress->setBackgroundRole(QPalette::Base);
    progress->setAutoFillBackground(true);
    progress->setMargin(4);
    // As wide as the box and no wider: a path longer than a line wraps instead of widening
    // the text under the box's edge.
    progress->setMinimumWidth(1);
    // The name stays the text shown: a screen reader reads it, and QLabel announces a new text
    // only while the label has no accessible name of its own. What the box is goes into its
    // description.
    progress->setAccessibleDescription(QStringLiteral("Cleaning status"));
    box->setWidget(progress);
    grid->addWidget(box, 0, 0, 1, 2);
    addPictureButton(
        grid,
        makePictureButton(panel, QStringLiteral("imgPreview"), QStringLiteral("lblPreview"),
                          QStringLiteral("Preview"), kSmallButton),
        1, 1, Qt::AlignRight);

    // The stamp and the counter grow during the run; each follows its caption directly and takes
    // the rest of its row, so that neither pushes a caption out of the panel.
    const auto addValueRow = [&](int row, const QString& caption, const QString& name,
                                 const QString& text) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        QLabel* captionLabel = makeText(panel, {}, caption);
        captionLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        QLabel* value = makeText(panel, name, text);
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        value->setAccessibleDescription(caption.chopped(2));  // without " :"
        line->addWidget(captionLabel);
        line->addWidget(value, 1);
        grid->addLayout(line, row, 0, 1, 2);
    };
    addValueRow(2, QStringLiteral("Last System Scan On :"), QStringLiteral("lblDateOfLastScan"),
                Options::kFirstLastScan);
    addValueRow(3, QStringLiteral("Number of Files Deleted Permanently :"),
                QStringLiteral("lblNumberOfFilesDeleted"), QStringLiteral("0"));
    grid->addItem(new QSpacerItem(0, 6), 4, 0);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkCleanOnStartUp(0)"),
                                 QStringLiteral("Cleanup the system automatically on startup")),
                    5, 0, 1, 2);
    grid->addWidget(makeCheckBox(panel, QStringLiteral("chkStartAtStartup(0)"),
                                 QStringLiteral("Start Automatically when windows starts")),
                    6, 0, 1, 2);
    grid->setRowStretch(0, 1);

    makeLineFrame(panel,
                  {QStringLiteral("lineCleanStatus(2)"), QStringLiteral("lineCleanStatus(1)"),
                   QStringLiteral("lineCleanStatus(0)"), QStringLiteral("lineCleanStatus(3)")},
                  panel->findChild<QWidget*>(QStringLiteral("imgPreview")));
}

}  // namespace

void addCleaningPanels(QWidget* host) {
    addInternetExplorerPanel(host);
    addWindowsPanel(host);
    addMediaPlayerPanel(host);
    addKeepCookiesPanel(host);
    addCleanStatusPanel(host);
}

}  // namespace Panels
