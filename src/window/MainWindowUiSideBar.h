#pragma once

class QWidget;

namespace MainWindowUi {

// The side bar: the three stacked groups pctMenu(0..2) with their header bars (OBarGeneral,
// OBarConfig, OBarHelp) and group buttons OBarButtons(n), children of `host`.
void addSideBar(QWidget* host);

}  // namespace MainWindowUi
