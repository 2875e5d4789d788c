#pragma once

#include <QObject>

#include "shell/ContextMenuEntries.h"
#include "shell/ShellRegistryRoutines.h"
#include "shell/ToolbarButton.h"

struct AppServices;
class QCheckBox;
class QWidget;

// Binds the welcome panel's boxes chkAddToIEToolbar and chkAddToRightClickMenu to the browser
// toolbar button and the file managers' context-menu entries.
class ShellPanel {
  public:
    ShellPanel(QWidget& window, AppServices& services);

    // The loading step: the toolbar box from the registry (hidden without a browser), then the
    // context-menu box from the stored choice.
    void load();
    // The two closing steps, toolbar first: the boxes' states applied once more.
    void applyAtClose();

    ToolbarButton& toolbarButton() { return m_toolbarButton; }
    ContextMenuEntries& contextMenuEntries() { return m_contextMenuEntries; }

  private:
    ShellRegistryRoutines m_routines;
    ToolbarButton m_toolbarButton;
    ContextMenuEntries m_contextMenuEntries;
    QCheckBox* m_toolbarBox;
    QCheckBox* m_contextMenuBox;
    // Context of the connections to the window's controls: they end with this panel.
    QObject m_connections;
};
