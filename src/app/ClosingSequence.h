#pragma once

#include <functional>

class WorkStop;

// The end of the program, however it is asked for: "Close" or the window's close box once the
// closing question is answered Yes, a logout, a termination signal. It runs once.
//
// What can go at once goes at once: no further command line is taken, the tray icon goes and
// long work is asked to stop. What must find the work stopped follows once no long work is
// running any more: the settings are saved (a clean run saves them too, and a shred under way
// may still change what is shown), the browser tracking is switched off, the browser button and
// the file-manager entries are applied, and the program ends. The instance lock is not given up
// here: the kernel releases it when the process has ended, so no second copy can start while
// this one still works.
class ClosingSequence {
  public:
    struct Steps {
        std::function<void()> stopTakingCommands;
        std::function<void()> removeTrayIcon;
        std::function<void()> saveSettings;
        std::function<void()> switchBrowserTrackingOff;
        std::function<void()> applyShellEntries;
        std::function<void()> quit;
    };

    ClosingSequence(WorkStop& stop, Steps steps);

    // Starts the sequence; a second call does nothing.
    void begin();
    // Begun, and perhaps waiting for long work to stop.
    bool isUnderway() const { return m_begun; }
    // Everything done, the end of the program asked for.
    bool isDone() const { return m_done; }

  private:
    void finish();

    WorkStop& m_stop;
    Steps m_steps;
    bool m_begun = false;
    bool m_done = false;
};
