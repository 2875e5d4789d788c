#pragma once

#include <QString>

struct BrowserProfile;

// Whether a browser has a profile open. Its stores must then not be changed: it keeps them in
// memory and writes them back.
class RunningBrowser {
  public:
    // Whether the browser of this profile has it open: the one rule every store of a profile
    // asks before anything in it is changed.
    static bool runs(const BrowserProfile& profile);
    // Chromium's user-data folder is in use while its SingletonLock link names "<host>-<pid>" of a
    // live process. A lock taken on another host counts as in use too: that browser may be
    // running there on a shared home.
    static bool chromiumRuns(const QString& userDataFolder);
    // A Firefox profile is in use while another process holds the lock on its .parentlock file,
    // or while the process named by its "lock" link ("<address>:+<pid>") is alive.
    static bool firefoxRuns(const QString& profileFolder);
};
