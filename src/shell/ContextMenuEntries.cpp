#include "shell/ContextMenuEntries.h"

#include "desktop/ShellCommandLine.h"
#include "platform/ProgramTitle.h"
#include "platform/UserSettings.h"
#include "shell/ShellRegistryRoutines.h"

namespace {

const QString kSection = QStringLiteral("99887");
const QString kKey = QStringLiteral("SETUP");

}  // namespace

ContextMenuEntries::ContextMenuEntries(ShellRegistryRoutines& routines, UserSettings& userSettings,
                                       QString programPath)
    : m_routines(routines), m_userSettings(userSettings), m_programPath(std::move(programPath)) {}

bool ContextMenuEntries::LoadContextMenuSetting() const {
    bool isNumber = false;
    const double stored = m_userSettings.value(programTitle(), kSection, kKey, QStringLiteral("0"))
                              .trimmed()
                              .toDouble(&isNumber);
    return isNumber && stored != 0;
}

QString ContextMenuEntries::commandLine() const {
    return ShellCommandLine::quote(m_programPath) + QStringLiteral(" %L");
}

void ContextMenuEntries::AddContextMenuEntries() {
    const QString command = commandLine();
    for (const QLatin1String key : {FileVerbKey, FolderVerbKey}) {
        m_routines.CreateRegKey(Registry::HKEY_CLASSES_ROOT, key);
        m_routines.SetKeyDefaultValue(Registry::HKEY_CLASSES_ROOT, key, command);
    }
}

void ContextMenuEntries::apply(bool ticked) {
    if (ticked)
        AddContextMenuEntries();
    m_userSettings.setValue(programTitle(), kSection, kKey,
                            ticked ? QStringLiteral("1") : QStringLiteral("0"));
}
