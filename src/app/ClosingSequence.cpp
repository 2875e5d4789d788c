#include "app/ClosingSequence.h"

#include "fs/WorkStop.h"

ClosingSequence::ClosingSequence(WorkStop& stop, Steps steps)
    : m_stop(stop), m_steps(std::move(steps)) {}

void ClosingSequence::begin() {
    if (m_begun)
        return;
    m_begun = true;
    m_steps.stopTakingCommands();
    m_steps.removeTrayIcon();
    m_stop.request();
    m_stop.afterWork([this] { finish(); });
}

void ClosingSequence::finish() {
    m_steps.saveSettings();
    m_steps.switchBrowserTrackingOff();
    m_steps.applyShellEntries();
    m_done = true;
    m_steps.quit();
}
