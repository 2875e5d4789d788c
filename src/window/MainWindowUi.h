#pragma once

class QWidget;

// The widget tree of the main window frmMainPrivacyProtect: background, banner, side bar,
// panels pctInfo(n), the "Minimize" and "Close" label buttons, the keyed status bar, the
// notification-area menu and the two timers (created stopped). Every control carries its name
// as objectName; nothing here reacts to the user.
namespace MainWindowUi {

constexpr int kWindowWidth = 531;
constexpr int kWindowHeight = 409;

void setup(QWidget* window);

}  // namespace MainWindowUi
