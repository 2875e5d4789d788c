#pragma once

#include <QString>

struct BrowserProfile;

// Whether a browser has a profile open. Its stores must then not be changed: it keeps them in
// memory and writes them back.
//
// A Snap shares the host's process ids, so its locks read as a native browser's do. A Flatpak runs
// in a process namespace of its own: the process id in its lock names a process of that namespace
// and means nothing here. For a Flatpak profile an existing Chromium SingletonLock link therefore
// counts as running whatever it names, and for Firefox only the lock held on .parentlock counts
// (record locks hold across namespaces). A lock left by a crash only postpones the clean until
// the browser has started and closed once.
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
