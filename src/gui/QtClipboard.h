#pragma once

#include "desktop/Clipboard.h"

// QClipboard: both the clipboard and, where the desktop has one, the mouse selection, since
// either can hold what the user copied last. Does nothing without a GUI application.
class QtClipboard : public Clipboard {
  public:
    void clear() override;
};
