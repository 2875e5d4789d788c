#include "window/LabelButtonLook.h"

#include <QWidget>

#include "controls/LabelButtonEffect.h"
#include "controls/basControl.h"
#include "views/Controls.h"
#include "views/WindowPanel.h"

namespace LabelButtonLook {
namespace {

// The four lines of a frame, named left, right, top and bottom.
struct Lines {
    const char* left;
    const char* right;
    const char* top;
    const char* bottom;
};

// A label button, the rectangle its frame goes around (the label itself when picture is
// nullptr), and its lines.
struct Use {
    const char* label;
    const char* picture;
    Lines lines;
};

constexpr Lines kMainForm{"lineMainForm(1)", "lineMainForm(2)", "lineMainForm(0)",
                          "lineMainForm(3)"};
constexpr Lines kHomePage{"Line5", "Line4", "Line7", "Line6"};
constexpr Lines kBrowser{"lineIE(2)", "lineIE(1)", "lineIE(0)", "lineIE(3)"};
constexpr Lines kKeepCookies{"lineIE(6)", "lineIE(5)", "lineIE(4)", "lineIE(7)"};
constexpr Lines kPassword{"linePassword(2)", "linePassword(1)", "linePassword(0)",
                          "linePassword(3)"};
constexpr Lines kPatterns{"Line10", "Line9", "Line8", "Line11"};
constexpr Lines kResults{"Line16", "Line15", "Line14", "Line17"};
constexpr Lines kDeleteList{"lineDelete(2)", "lineDelete(1)", "lineDelete(0)", "lineDelete(3)"};
constexpr Lines kCleanStatus{"lineCleanStatus(2)", "lineCleanStatus(1)", "lineCleanStatus(0)",
                             "lineCleanStatus(3)"};
constexpr Lines kWelcome{"lineRegister(6)", "lineRegister(5)", "lineRegister(4)",
                         "lineRegister(7)"};

constexpr Use kUses[] = {
    {"lblClose", nullptr, kMainForm},
    {"lblDone", nullptr, kMainForm},
    {"lblSave", "cmdsave", kHomePage},
    {"lblUseBlank", "cmdUseBlank", kHomePage},
    {"lblSelectAllIE", "imgSelectAllIE", kBrowser},
    {"imgSelectAllIE", "imgSelectAllIE", kBrowser},
    {"lblKeepCookies", "imgKeepAllCookies", kBrowser},
    {"lblKeepCookiesKeep", "imgKeepCookiesKeep", kKeepCookies},
    {"lblKeepCookiesSelectAll", "imgKeepCookiesSelectAll", kKeepCookies},
    {"lblSavePassword", "imgSavePassword", kPassword},
    {"lbladd", "imgAdd", kPatterns},
    {"lblModify", "imgModify", kPatterns},
    {"lblRemove", "imgRemove", kPatterns},
    {"lblstart", "imgStart", kPatterns},
    {"lblDelete", "imgDelete", kResults},
    {"lblCancel", "imgCancel", kResults},
    {"lblBrowseFileToDelete", nullptr, kDeleteList},
    {"lblRemoveFileToDelete", nullptr, kDeleteList},
    {"lblDeleteNow", nullptr, kDeleteList},
    {"lblCleanMyComputer", "imgCleanMyComputer", kWelcome},
    {"lblSecurelyDeleteFiles", "imgSecurelyDeleteFiles", kWelcome},
    {"lblPreviewClean", "imgPreviewClean", kWelcome},
    {"lblPreview", "imgPreview", kCleanStatus},
};

// The frames of the panels; the main background hides only the frame of its own two labels.
constexpr Lines kPanelFrames[] = {kHomePage, kBrowser,    kKeepCookies, kPassword,    kPatterns,
                                  kResults,  kDeleteList, kWelcome,     kCleanStatus, kMainForm};

basControl::LineFrame frameOf(const QWidget& window, const Lines& lines) {
    return basControl::findLineFrame(
        &window, QString::fromLatin1(lines.left), QString::fromLatin1(lines.right),
        QString::fromLatin1(lines.top), QString::fromLatin1(lines.bottom));
}

}  // namespace

void install(QWidget& window) {
    for (const Use& use : kUses) {
        QWidget* label = control<QWidget>(&window, QString::fromLatin1(use.label));
        QWidget* picture =
            use.picture ? control<QWidget>(&window, QString::fromLatin1(use.picture)) : nullptr;
        new LabelButtonEffect(label, picture ? picture : label, picture == nullptr,
                              frameOf(window, use.lines));
    }

    QList<basControl::LineFrame> panelFrames;
    for (const Lines& lines : kPanelFrames)
        panelFrames << frameOf(window, lines);
    for (WindowPanel panel : kAllWindowPanels)
        new FrameHider(control<QWidget>(&window, member("pctInfo", indexOf(panel))), panelFrames);
    new FrameHider(control<QWidget>(&window, QStringLiteral("pctMain")),
                   {frameOf(window, kMainForm)});
}

void hideInitialFrames(QWidget& window) {
    basControl::HideFrame(frameOf(window, kDeleteList));
    basControl::HideFrame(frameOf(window, kWelcome));
}

}  // namespace LabelButtonLook
