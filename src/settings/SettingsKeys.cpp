#include "settings/SettingsKeys.h"

namespace SettingsKeys {
namespace {

using Box = Options::Box;
using Group = Options::Group;

constexpr Key box(const char* name, Box which) {
    return {name, Form::CheckBox, which};
}

constexpr Key option(const char* name, Group group, int member) {
    return {name, Form::Option, {}, group, member};
}

constexpr Key kSaveOrder[] = {
    box("StartOnStartup", Box::StartOnStartup),
    box("ieCache", Box::IeCache),
    box("ieDeleteCookies", Box::IeCookies),
    box("ieTypedUrls", Box::IeTypedUrls),
    box("ieVisitedUrls", Box::IeVisitedUrls),
    box("ieDownloadFolder", Box::IeDownloadFolder),
    box("ieAutoComplete", Box::IeAutoComplete),
    box("RecentDocuments", Box::RecentDocuments),
    box("RunHistory", Box::RunHistory),
    box("FindHistory", Box::FindHistory),
    box("Recyclebin", Box::RecycleBin),
    box("Clipboard", Box::Clipboard),
    box("mpPlaylist", Box::MediaPlayerPlaylist),
    box("mpRecentFiles", Box::MediaPlayerRecentFiles),
    box("mpDisableRecentFiles", Box::DisableMediaPlayerRecentFiles),
    box("mpDisableSendUserIdentifier", Box::DisableMediaPlayerUserIdentifier),
    {"DateOfLastScan", Form::LastScanStamp},
    box("CleanOnStartup", Box::CleanOnStartup),
    box("CleanKazaaRecentFiles", Box::KazaaRecentFiles),
    box("CleanKazaaSearches", Box::KazaaSearches),
    box("EnableCTRPopup", Box::CtrlAllowsPopups),
    option("PopupSecurity0", Group::PopupLevel, int(Options::PopupLevel::Simple)),
    option("PopupSecurity1", Group::PopupLevel, int(Options::PopupLevel::Normal)),
    option("PopupSecurity2", Group::PopupLevel, int(Options::PopupLevel::Strict)),
    option("BlockingRule0", Group::BlockingRule, int(Options::BlockingRule::Site)),
    option("BlockingRule1", Group::BlockingRule, int(Options::BlockingRule::Url)),
    option("AddToWhiteList", Group::ListTarget, int(Options::ListTarget::White)),
    option("AddToBlackList", Group::ListTarget, int(Options::ListTarget::Black)),
    {"PopupStatus", Form::PopupStatus},
};

// The last-scan stamp and the two start-up flags come first; the rest keep the save order.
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
