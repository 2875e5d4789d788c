#pragma once

#include <array>
#include <vector>

#include <QObject>

#include "settings/Options.h"

class KeyedStatusBar;
class QCheckBox;
class QLabel;
class QRadioButton;
class QTreeWidget;
class QWidget;

// Keeps the settings and the main window's controls in step, both ways: a change of the
// settings is shown at once (a check box set that way raises its click, as a user's click
// would), and a control the user changes changes the settings. The start-up flags have a box
// on two panels: the settings set both, member 0 first, and follow member 0.
class OptionsBinder {
  public:
    OptionsBinder(QWidget& window, Options& options, KeyedStatusBar& statusBar);

    // A check box's state in the form pm.ini keeps, and the other way round; setting a greyed
    // state lets the box be greyed.
    static Options::BoxState stateOf(const QCheckBox& box);
    static void show(QCheckBox& box, Options::BoxState state);

    // The caption of the box's check box (of its first one, where two show it).
    QString caption(Options::Box which) const;

  private:
    void showBox(Options::Box which);
    void showChoice(Options::Group group);
    void showList(Options::UrlList which);
    void takeChoice(Options::Group group);
    void takeList(Options::UrlList which);

    Options& m_options;
    KeyedStatusBar& m_statusBar;
    std::array<std::vector<QCheckBox*>, Options::kBoxCount> m_boxes;
    std::array<std::vector<QRadioButton*>, Options::kGroupCount> m_groups;
    std::array<QTreeWidget*, 2> m_lists{};
    QLabel* m_lastScan = nullptr;
    // Set while the binder itself changes controls: their signals then report nothing new.
    bool m_showing = false;
    // Owns the connections, so that none outlives the binder (nor reaches the settings while
    // the window's controls are torn down).
    QObject m_connections;
};
