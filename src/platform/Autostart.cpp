#include "platform/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/AtomicFile.h"

namespace {

// One argument of an Exec line: in double quotes, with the characters that stay special inside
// them escaped, and a literal percent sign doubled so it is not read as a field code.
QString quotedArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

// The escapes of a string value in a desktop entry file, applied on top of the Exec quoting.
QString stringValue(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                escaped += QLatin1String("\\\\");
                break;
            case '\n':
                escaped += QLatin1String("\\n");
                break;
            case '\r':
                escaped += QLatin1String("\\r");
                break;
            case '\t':
                escaped += QLatin1String("\\t");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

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
    return m_folder + "/Dorvane.desktop";
}

QByteArray XdgAutostart::desktopEntry(const QString& programPath) {
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Dorvane\n"
                             "Exec=%1\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(stringValue(quotedArgument(programPath)));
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
