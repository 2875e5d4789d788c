#include "platform/NautilusScripts.h"

#include <QDir>
#include <QStringList>

#include "platform/AtomicFile.h"
#include "platform/PosixShellText.h"

NautilusScripts::NautilusScripts(QString folder) : m_folder(std::move(folder)) {}

QString NautilusScripts::scriptPath(const ShellVerb& verb) const {
    QString name = verb.name;
    name.replace('/', '-');
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = verb.id();
    return m_folder + '/' + name;
}

QByteArray NautilusScripts::scriptText(const ShellVerb& verb) {
    QStringList words;
    for (const CommandArgument& argument : verb.command)
        words << (argument.isPath ? QStringLiteral("\"$1\"")
                                  : PosixShellText::quote(argument.text));
    QString title = verb.name;
    title.replace('\n', ' ').replace('\r', ' ');
    // Each start goes into the background: the first one may be the program itself, which runs
    // until it is closed.
    const QString text = QStringLiteral(
                             "#!/bin/sh\n"
                             "# Dorvane: %1\n"
                             "# Nautilus lists the chosen local paths one a line; run by hand, the "
                             "paths are the arguments.\n"
                             "# Every path starts the program once, as its one argument.\n"
                             "open_one() {\n"
                             "    %2 &\n"
                             "}\n"
                             "if [ -n \"${NAUTILUS_SCRIPT_SELECTED_FILE_PATHS:-}\" ]; then\n"
                             "    printf '%s\\n' \"$NAUTILUS_SCRIPT_SELECTED_FILE_PATHS\" |\n"
                             "        while IFS= read -r path; do\n"
                             "            if [ -n \"$path\" ]; then open_one \"$path\"; fi\n"
                             "        done\n"
                             "else\n"
                             "    for path in \"$@\"; do open_one \"$path\"; done\n"
                             "fi\n")
                             .arg(title, words.join(' '));
    return text.toUtf8();
}

bool NautilusScripts::publish(const ShellVerb& verb) {
    return QDir().mkpath(m_folder) &&
           writeExecutableFileAtomically(scriptPath(verb), scriptText(verb));
}
