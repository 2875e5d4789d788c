#include "settings/SettingsKeys.h"

namespace SettingsKeys {
namespace {

constexpr Form kBox = Form::CheckBox;
constexpr Form kOption = Form::Option;

constexpr Key kSaveOrder[] = {
    {"StartOnStartup", "chkStartAtStartup(0)", kBox},
    {"ieCache", "chkIEDeleteInternetExplorerCache", kBox},
    {"ieDeleteCookies", "chkIEDeleteInternetExplorerCookies", kBox},
    {"ieTypedUrls", "chkIEDeleteInternetExplorerTypedUrls", kBox},
    {"ieVisitedUrls", "chkIEDeleteInternetExplorerVisitedURL", kBox},
    {"ieDownloadFolder", "chkDeleteInternetExplorerDownloadFolder", kBox},
    {"ieAutoComplete", "chkIEDeleteAutocompleteFormData", kBox},
    {"RecentDocuments", "chkWindowsDeleteRecentDocumentList", kBox},
    {"RunHistory", "chkWindowsDeleteRunHistory", kBox},
    {"FindHistory", "chkWindowsDeleteFindHistory", kBox},
    {"Recyclebin", "chkWindowsEmptyRecycleBin", kBox},
    {"Clipboard", "chkWindowsClearClipboard", kBox},
    {"mpPlaylist", "chkMPClearRecentPlayList", kBox},
    {"mpRecentFiles", "chkMPClearRecentFiles", kBox},
    {"mpDisableRecentFiles", "chkMPDisableRecentFiles", kBox},
    {"mpDisableSendUserIdentifier", "chkMPDisableSendUserIdentifier", kBox},
    {"DateOfLastScan", "lblDateOfLastScan", Form::LastScanStamp},
    {"CleanOnStartup", "chkCleanOnStartUp(0)", kBox},
    {"CleanKazaaRecentFiles", "chkKazaaRecentFiles", kBox},
    {"CleanKazaaSearches", "chkKazaaSearches", kBox},
    {"EnableCTRPopup", "chkEnableCTRAllow", kBox},
    {"PopupSecurity0", "optPopupOption(0)", kOption},
    {"PopupSecurity1", "optPopupOption(1)", kOption},
    {"PopupSecurity2", "optPopupOption(2)", kOption},
    {"BlockingRule0", "optBlockingRule(0)", kOption},
    {"BlockingRule1", "optBlockingRule(1)", kOption},
    {"AddToWhiteList", "optWhiteList", kOption},
    {"AddToBlackList", "optBlackList", kOption},
    {"PopupStatus", "cmdChangePopupStatus", Form::PopupStatus},
};

// The last-scan stamp and the two start-up options come first; the rest keep the save order.
constexpr Key kLoadOrder[] = {
    kSaveOrder[16], kSaveOrder[0],  kSaveOrder[17], kSaveOrder[1],  kSaveOrder[2],  kSaveOrder[3],
    kSaveOrder[4],  kSaveOrder[5],  kSaveOrder[6],  kSaveOrder[7],  kSaveOrder[8],  kSaveOrder[9],
    kSaveOrder[10], kSaveOrder[11], kSaveOrder[12], kSaveOrder[13], kSaveOrder[14], kSaveOrder[15],
    kSaveOrder[18], kSaveOrder[19], kSaveOrder[20], kSaveOrder[21], kSaveOrder[22], kSaveOrder[23],
    kSaveOrder[24], kSaveOrder[25], kSaveOrder[26], kSaveOrder[27], kSaveOrder[28],
};
static_assert(std::size(kLoadOrder) == std::size(kSaveOrder));

}  // namespace

std::span<const Key> saveOrder() {
    return kSaveOrder;
}

std::span<const Key> loadOrder() {
    return kLoadOrder;
}

}  // namespace SettingsKeys
