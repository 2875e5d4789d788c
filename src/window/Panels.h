#pragma once

class QWidget;

// The panels pctInfo(n) of the main window, built as children of `host` (the window's background
// picture), each at the panel area and stacked on one another.
namespace Panels {

void addCleaningPanels(QWidget* host);  // 0, 1, 2, 10, 11
void addGeneralPanels(QWidget* host);   // 5, 13, 15
void addPopupPanels(QWidget* host);     // 3, 6, 7, 8
void addFilesPanels(QWidget* host);     // 12, 16, 17

}  // namespace Panels
