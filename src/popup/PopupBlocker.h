#pragma once

#include <functional>

#include <QString>

class IEEvents;
class PopupBlockerView;

// The pop-up blocker's on/off state, the browser tracking that goes with it, and what the
// window shows of it.
class PopupBlocker {
  public:
    PopupBlocker(PopupBlockerView& view, IEEvents& ie);

    void StartPopupBlocker();
    void StopPopupBlocker();
    bool isOn() const { return m_on; }
    // The on/off button, whose caption tells what a click does.
    void changePopupStatus(const QString& buttonCaption);
    // Told after every start and stop, with the new state (the settings keep it).
    void onSwitched(std::function<void(bool on)> switched) { m_switched = std::move(switched); }

  private:
    PopupBlockerView& m_view;
    IEEvents& m_ie;
    bool m_on = false;
    std::function<void(bool)> m_switched;
};
