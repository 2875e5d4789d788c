#include "desktop/KdeServiceMenus.h"

#include <QDir>
#include <QStringList>

#include "desktop/DesktopEntryText.h"
#include "fs/AtomicFile.h"

KdeServiceMenus::KdeServiceMenus(QString folder) : m_folder(std::move(folder)) {}

QString KdeServiceMenus::menuPath(const ShellVerb& verb) const {
    return m_folder + '/' + verb.id() + QStringLiteral(".desktop");
}

QByteArray KdeServiceMenus::menuText(const ShellVerb& verb) {
    QStringList words;
    for (const CommandArgument& argument : verb.command)
        words << (argument.isPath ? QStringLiteral("%f")
                                  : DesktopEntryText::execArgument(argument.text));
    const bool folders = verb.target == ShellVerb::Target::Folders;
    const QString text =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Service\n"
            "ServiceTypes=KonqPopupMenu/Plugin\n"
            "MimeType=%1\n"
            "Actions=dorvane;\n"
            "X-KDE-Priority=TopLevel\n"
            "X-KDE-Protocols=file\n"
            "\n"
            "[Desktop Action dorvane]\n"
            "Name=%2\n"
            "Icon=edit-delete-shred\n"
            "Exec=%3\n")
            .arg(folders ? QStringLiteral("inode/directory;") : QStringLiteral("all/allfiles;"),
                 DesktopEntryText::stringValue(verb.name),
                 DesktopEntryText::stringValue(words.join(' ')));
    return text.toUtf8();
}

bool KdeServiceMenus::publish(const ShellVerb& verb) {
    return QDir().mkpath(m_folder) && writeExecutableFileAtomically(menuPath(verb), menuText(verb));
}
