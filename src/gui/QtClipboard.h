#pragma once

#include <QString>

#include "desktop/Clipboard.h"

// QClipboard: both the clipboard and, where the desktop has one, the mouse selection, since
// either can hold what the user copied last. A clear counts only when the desktop took it: the
// clipboard holds nothing afterwards, and on Wayland a window of ours had the keyboard focus
// (the compositor silently ignores any other client's change). Refuses without a GUI
// application.
class QtClipboard : public Clipboard {
  public:
    // platform: the windowing system as Qt names it ("xcb", "wayland"...); empty: the one this
    // application runs on.
    explicit QtClipboard(QString platform = {}) : m_platform(std::move(platform)) {}
    bool clear(QString* whyNot) override;

  private:
    QString m_platform;
};
