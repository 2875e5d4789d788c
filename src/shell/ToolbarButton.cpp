#include "shell/ToolbarButton.h"

#include <QFileInfo>

#include "platform/ProgramTitle.h"
#include "shell/ShellRegistryRoutines.h"

using namespace Registry;

ToolbarButton::ToolbarButton(ShellRegistryRoutines& routines, QString programPath,
                             QString programFolder, ProductWebSite webSite)
    : m_routines(routines),
      m_programPath(std::move(programPath)),
      m_programFolder(std::move(programFolder)),
      m_webSite(std::move(webSite)) {}

ToolbarButton::BoxState ToolbarButton::CheckIEToolbarButton() const {
    const QString browser =
        m_routines.QueryStringValue(HKEY_LOCAL_MACHINE, BrowserAppPath, QStringLiteral("*"), {});
    if (ShellMajorVersion < 5 || browser.isEmpty() || !QFileInfo(browser).isFile())
        return BoxState::Hidden;
    const QString clsid =
        m_routines.QueryStringValue(HKEY_LOCAL_MACHINE, Key, QStringLiteral("CLSID"), {});
    return clsid == ButtonClsid ? BoxState::Ticked : BoxState::Unticked;
}

QList<QPair<QString, QString>> ToolbarButton::values() const {
    const QFileInfo program(m_programPath);
    const QString icon = m_programFolder + QStringLiteral("/Tessivo.ico");
    return {
        {QStringLiteral("ButtonText"), QStringLiteral("Clean")},
        {QStringLiteral("CLSID"), ButtonClsid},
        {QStringLiteral("Default Visible"), QStringLiteral("Yes")},
        {QStringLiteral("Exec"), program.path() + '/' + program.completeBaseName()},
        {QStringLiteral("HotIcon"), icon},
        {QStringLiteral("Icon"), icon},
        {QStringLiteral("MenuStatusBar"),
         programTitle() +
             QStringLiteral(" : Clean all traces of your Internet Explorer Surfing... Securely. "
                            "Visit ") +
             m_webSite.address()},
        {QStringLiteral("MenuText"), QLatin1Char('&') + programTitle()},
    };
}

void ToolbarButton::AddIEToolbarButton() {
    for (const auto& [name, data] : values())
        m_routines.SetStringValue(HKEY_LOCAL_MACHINE, Key, name, data);
}

void ToolbarButton::RemoveIEToolbarButton() {
    m_routines.DeleteKeyOrValue(HKEY_LOCAL_MACHINE, Key, QString());
}

void ToolbarButton::apply(bool ticked) {
    if (ticked)
        AddIEToolbarButton();
    else
        RemoveIEToolbarButton();
}
