#pragma once

// The panels of the main window's panel area. Each is the picture box pctInfo(n), its header
// lblHeading(n) and lblSubHeading(n), named by its number n; there are no panels 4, 9 and 14.
// Only the window and its binders know the numbers: the logic below asks for a panel by what
// it shows (CleanRunWindow::showCleanStatusPanel, PatternSearchView::showResultsPanel ...).
enum class WindowPanel : int {
    Browser = 0,
    Windows = 1,
    MediaPlayer = 2,
    AddUrls = 3,
    Password = 5,
    WhiteList = 6,
    BlackList = 7,
    PopupConfiguration = 8,
    KeepCookies = 10,
    CleanStatus = 11,
    SecureDelete = 12,
    Welcome = 13,
    HomePage = 15,
    Search = 16,
    SearchResults = 17,
};

inline constexpr WindowPanel kAllWindowPanels[] = {
    WindowPanel::Browser,       WindowPanel::Windows,
    WindowPanel::MediaPlayer,   WindowPanel::AddUrls,
    WindowPanel::Password,      WindowPanel::WhiteList,
    WindowPanel::BlackList,     WindowPanel::PopupConfiguration,
    WindowPanel::KeepCookies,   WindowPanel::CleanStatus,
    WindowPanel::SecureDelete,  WindowPanel::Welcome,
    WindowPanel::HomePage,      WindowPanel::Search,
    WindowPanel::SearchResults,
};

// The n of the panel's control names.
constexpr int indexOf(WindowPanel panel) {
    return static_cast<int>(panel);
}

// The three button groups of the side bar, each the picture box pctMenu(n).
enum class SideBarGroup : int {
    General = 0,
    Configuration = 1,
    PopupBlocker = 2,
};

constexpr int indexOf(SideBarGroup group) {
    return static_cast<int>(group);
}
