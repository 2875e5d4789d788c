#include "cleaning/CleanCategories.h"

namespace CleanCategories {
namespace {

using Box = Options::Box;

constexpr Category kCategories[] = {
    {Step::AutoComplete, Box::IeAutoComplete},
    {Step::Cache, Box::IeCache},
    {Step::Cookies, Box::IeCookies},
    {Step::TypedUrls, Box::IeTypedUrls},
    {Step::VisitedHistory, Box::IeVisitedUrls},
    {Step::Clipboard, Box::Clipboard},
    {Step::RecentDocuments, Box::RecentDocuments},
    {Step::RunHistory, Box::RunHistory},
    {Step::RecycleBin, Box::RecycleBin},
    {Step::FindHistory, Box::FindHistory},
    {Step::MediaPlayerRecentFiles, Box::MediaPlayerRecentFiles},
    {Step::MediaPlayerPlaylist, Box::MediaPlayerPlaylist},
    {Step::DisableMediaPlayerRecentFiles, Box::DisableMediaPlayerRecentFiles},
    {Step::DisableMediaPlayerUserIdentifier, Box::DisableMediaPlayerUserIdentifier},
    {Step::KazaaRecentFiles, Box::KazaaRecentFiles},
    {Step::KazaaSearches, Box::KazaaSearches},
    {Step::PatternSweep, std::nullopt},
};

constexpr Box kBrowserBoxes[] = {
    Box::IeAutoComplete, Box::IeCache,       Box::IeCookies,
    Box::IeTypedUrls,    Box::IeVisitedUrls, Box::IeDownloadFolder,
};

}  // namespace

std::span<const Category> inRunOrder() {
    return kCategories;
}

std::span<const Box> browserBoxes() {
    return kBrowserBoxes;
}

}  // namespace CleanCategories
