#include "desktop/FileManagerActions.h"

#include <QDir>
#include <QStandardPaths>

#include "desktop/KdeServiceMenus.h"
#include "desktop/NautilusScripts.h"
#include "desktop/ThunarActions.h"
#include "platform/PlatformPaths.h"

namespace {

QString nautilusFolder(const PlatformPaths& paths) {
    return paths.dataHome() + "/nautilus/scripts";
}

QString dolphinFolder(const PlatformPaths& paths) {
    return paths.dataHome() + "/kio/servicemenus";
}

QString thunarFolder(const PlatformPaths& paths) {
    return paths.configHome() + "/Thunar";
}

}  // namespace

FileManagerActions::FileManagerActions(const PlatformPaths& paths, FileManagers fileManagers) {
    if (fileManagers & Nautilus)
        m_writers.push_back(std::make_unique<NautilusScripts>(nautilusFolder(paths)));
    if (fileManagers & Dolphin)
        m_writers.push_back(std::make_unique<KdeServiceMenus>(dolphinFolder(paths)));
    if (fileManagers & Thunar) {
        QStringList defaults;
        for (const QString& folder : paths.configDirs())
            defaults << folder + "/Thunar/uca.xml";
        m_writers.push_back(
            std::make_unique<ThunarActions>(thunarFolder(paths) + "/uca.xml", defaults));
    }
}

QStringList FileManagerActions::folders(const PlatformPaths& paths) {
    return {nautilusFolder(paths), dolphinFolder(paths), thunarFolder(paths)};
}

FileManagerActions::FileManagerActions(
    std::vector<std::unique_ptr<FileManagerActionWriter>> writers)
    : m_writers(std::move(writers)) {}

FileManagerActions::~FileManagerActions() = default;

FileManagerActions::FileManagers FileManagerActions::installed(
    const QProcessEnvironment& environment) {
    QStringList folders;
    for (const QString& folder : environment.value("PATH").split(':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    FileManagers found;
    if (folders.isEmpty())
        return found;
    const struct {
        const char* program;
        FileManager fileManager;
    } programs[] = {{"nautilus", Nautilus}, {"dolphin", Dolphin}, {"thunar", Thunar}};
    for (const auto& entry : programs) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(entry.program), folders).isEmpty())
            found |= entry.fileManager;
    }
    return found;
}

bool FileManagerActions::publish(const ShellVerb& verb) {
    bool all = true;
    for (const auto& writer : m_writers)
        all = writer->publish(verb) && all;
    return all;
}
