#pragma once

#include "cleaning/CleanPreview.h"

// The clipboard has no items to count: the preview says what would be emptied. Without a
// display connection the desktop's own clipboard cannot be reached, only the managers'
// histories.
class ClipboardPreview : public CategoryPreview {
  public:
    explicit ClipboardPreview(bool reachesDesktopClipboard)
        : m_reachesDesktop(reachesDesktopClipboard) {}
    CategoryListing list() override {
        CategoryListing listing;
        listing.step = CleanCategories::Step::Clipboard;
        listing.items.append(
            {QStringLiteral("the desktop's clipboard and mouse selection"), -1,
             m_reachesDesktop ? PreviewItem::State::WillGo : PreviewItem::State::LeftAlone,
             m_reachesDesktop ? QString()
                              : QStringLiteral("needs the window's display connection")});
        listing.items.append({QStringLiteral("the clipboard managers' histories (Klipper, GPaste, "
                                             "CopyQ)"),
                              -1,
                              PreviewItem::State::WillGo,
                              {}});
        return listing;
    }

  private:
    bool m_reachesDesktop;
};
