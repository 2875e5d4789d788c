#include "binding/ShellPanel.h"

#include <QCheckBox>

#include "binding/AppServices.h"
#include "views/Controls.h"

ShellPanel::ShellPanel(QWidget& window, AppServices& services)
    : m_routines(services.registry, services.dialogs),
      m_toolbarButton(m_routines, services.programPath, services.paths.programFolder(),
                      ProductWebSite(services.paths.programFolder())),
      m_contextMenuEntries(m_routines, services.userSettings, services.programPath),
      m_toolbarBox(control<QCheckBox>(&window, QStringLiteral("chkAddToIEToolbar"))),
      m_contextMenuBox(control<QCheckBox>(&window, QStringLiteral("chkAddToRightClickMenu"))) {
    // Only the user's clicks act; the loading sets the boxes without writing anything.
    QObject::connect(m_toolbarBox, &QCheckBox::clicked, &m_connections,
                     [this](bool ticked) { m_toolbarButton.apply(ticked); });
    QObject::connect(m_contextMenuBox, &QCheckBox::clicked, &m_connections,
                     [this](bool ticked) { m_contextMenuEntries.apply(ticked); });
}

void ShellPanel::load() {
    switch (m_toolbarButton.CheckIEToolbarButton()) {
        case ToolbarButton::BoxState::Hidden:
            m_toolbarBox->hide();
            break;
        case ToolbarButton::BoxState::Ticked:
            m_toolbarBox->setChecked(true);
            break;
        case ToolbarButton::BoxState::Unticked:
            m_toolbarBox->setChecked(false);
            break;
    }
    m_contextMenuBox->setChecked(m_contextMenuEntries.LoadContextMenuSetting());
}

void ShellPanel::applyAtClose() {
    m_toolbarButton.apply(m_toolbarBox->isChecked());
    m_contextMenuEntries.apply(m_contextMenuBox->isChecked());
}
