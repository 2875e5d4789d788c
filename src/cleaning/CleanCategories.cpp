#include "cleaning/CleanCategories.h"

namespace CleanCategories {
namespace {

constexpr Category kCategories[] = {
    {Step::AutoComplete, "chkIEDeleteAutocompleteFormData"},
    {Step::Cache, "chkIEDeleteInternetExplorerCache"},
    {Step::Cookies, "chkIEDeleteInternetExplorerCookies"},
    {Step::TypedUrls, "chkIEDeleteInternetExplorerTypedUrls"},
    {Step::VisitedHistory, "chkIEDeleteInternetExplorerVisitedURL"},
    {Step::Clipboard, "chkWindowsClearClipboard"},
    {Step::RecentDocuments, "chkWindowsDeleteRecentDocumentList"},
    {Step::RunHistory, "chkWindowsDeleteRunHistory"},
    {Step::RecycleBin, "chkWindowsEmptyRecycleBin"},
    {Step::FindHistory, "chkWindowsDeleteFindHistory"},
    {Step::MediaPlayerRecentFiles, "chkMPClearRecentFiles"},
    {Step::MediaPlayerPlaylist, "chkMPClearRecentPlayList"},
    {Step::DisableMediaPlayerRecentFiles, "chkMPDisableRecentFiles"},
    {Step::DisableMediaPlayerUserIdentifier, "chkMPDisableSendUserIdentifier"},
    {Step::KazaaRecentFiles, "chkKazaaRecentFiles"},
    {Step::KazaaSearches, "chkKazaaSearches"},
    {Step::PatternSweep, nullptr},
};

constexpr const char* kBrowserBoxes[] = {
    "chkIEDeleteAutocompleteFormData",       "chkIEDeleteInternetExplorerCache",
    "chkIEDeleteInternetExplorerCookies",    "chkIEDeleteInternetExplorerTypedUrls",
    "chkIEDeleteInternetExplorerVisitedURL", "chkDeleteInternetExplorerDownloadFolder",
};

}  // namespace

std::span<const Category> inRunOrder() {
    return kCategories;
}

std::span<const char* const> browserBoxes() {
    return kBrowserBoxes;
}

}  // namespace CleanCategories
