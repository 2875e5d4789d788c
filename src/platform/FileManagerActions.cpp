#include "platform/FileManagerActions.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/KdeServiceMenus.h"
#include "platform/NautilusScripts.h"
#include "platform/PlatformPaths.h"
#include "platform/ThunarActions.h"

FileManagerActions::FileManagerActions(const PlatformPaths& paths, FileManagers fileManagers) {
    if (fileManagers & Nautilus)
        m_writers.push_back(
            std::make_unique<NautilusScripts>(paths.dataHome() + "/nautilus/scripts"));
    if (fileManagers & Dolphin)
        m_writers.push_back(
            std::make_unique<KdeServiceMenus>(paths.dataHome() + "/kio/servicemenus"));
    if (fileManagers & Thunar) {
        QStringList defaults;
        for (const QString& folder : paths.configDirs())
            defaults << folder + "/Thunar/uca.xml";
        m_writers.push_back(
            std::make_unique<ThunarActions>(paths.configHome() + "/Thunar/uca.xml", defaults));
    }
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
