#include "desktop/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "desktop/DesktopEntryText.h"
#include "fs/AtomicFile.h"
#include "platform/ProgramTitle.h"

namespace {

// The folders that mkpath(folder) would create, the deepest first.
QStringList missingFolders(const QString& folder) {
    QStringList missing;
    QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!info.exists() && !info.isSymLink() && !info.isRoot()) {
        missing << info.absoluteFilePath();
        info = QFileInfo(info.absolutePath());
    }
    return missing;
}

}  // namespace

XdgAutostart::XdgAutostart(QString autostartFolder, QString programPath)
    : m_folder(std::move(autostartFolder)), m_programPath(std::move(programPath)) {}

QString XdgAutostart::entryPath() const {
    return m_folder + QLatin1Char('/') + programTitle() + QStringLiteral(".desktop");
}

QByteArray XdgAutostart::desktopEntry(const QString& programPath) {
    const QString text =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=%1\n"
            "Comment=%2\n"
            "Icon=%3\n"
            "Exec=%4\n"
            "X-GNOME-Autostart-enabled=true\n")
            .arg(programTitle(), programComment(), applicationId(),
                 DesktopEntryText::stringValue(DesktopEntryText::execArgument(programPath)));
    return text.toUtf8();
}

void XdgAutostart::addEntry() {
    const QStringList created = missingFolders(m_folder);
    if (QDir().mkpath(m_folder) && writeFileAtomically(entryPath(), desktopEntry(m_programPath)))
        return;
    // Take back the folders made for the entry (rmdir only removes them while they are empty).
    for (const QString& folder : created)
        QDir().rmdir(folder);
}

void XdgAutostart::removeEntry() {
    QFile::remove(entryPath());
}
