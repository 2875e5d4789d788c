#pragma once

#include <QString>

// What a clean run does to the main window.
class CleanRunWindow {
  public:
    virtual ~CleanRunWindow() = default;
    // Disabled with the hourglass pointer while the run works; enabled with the normal one.
    virtual void setWindowEnabled(bool enabled) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    // Brings the clean-status panel to the front.
    virtual void showCleanStatusPanel() = 0;
    // Rebuilds the keep-cookies list from what is left of the cache.
    virtual void refillKeepCookies() = 0;
    virtual void saveSettings() = 0;
};
