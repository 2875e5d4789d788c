#include "desktop/NautilusScripts.h"

#include <QDir>
#include <QStringList>

#include "desktop/PosixShellText.h"
#include "fs/AtomicFile.h"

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
    // until it is closed. Nautilus's list of chosen paths (one a line) is not used: a name with a
    // line break in it would become two paths there. Its list of addresses escapes every such
    // character, so each address is one whole item.
    const QString text = QStringLiteral(
                             "#!/bin/sh\n"
                             "# Dorvane: %1\n"
                             "# Nautilus lists the chosen items as addresses, one a line; run by "
                             "hand, the paths are the arguments.\n"
                             "# Every path starts the program once, as its one argument.\n"
                             "open_one() {\n"
                             "    %2 &\n"
                             "}\n"
                             "# The local path of a file:/// address with its %XX escapes decoded, "
                             "followed by x\n"
                             "# (which keeps a line break at its end through $(...)); fails for "
                             "any other address.\n"
                             "local_path() {\n"
                             "    case $1 in\n"
                             "        file:///*) rest=${1#file://} ;;\n"
                             "        *) return 1 ;;\n"
                             "    esac\n"
                             "    while [ -n \"$rest\" ]; do\n"
                             "        chunk=${rest%%\"%\"*}\n"
                             "        printf '%s' \"$chunk\"\n"
                             "        rest=${rest#\"$chunk\"}\n"
                             "        case $rest in\n"
                             "            '') break ;;\n"
                             "            %[0-9A-Fa-f][0-9A-Fa-f]*) ;;\n"
                             "            *) return 1 ;;\n"
                             "        esac\n"
                             "        tail=${rest#???}\n"
                             "        code=${rest#%}\n"
                             "        code=$((0x${code%\"$tail\"}))\n"
                             "        # No name holds a zero byte or a slash.\n"
                             "        case $code in 0 | 47) return 1 ;; esac\n"
                             "        printf \"\\\\$((code / 64))$((code / 8 % 8))$((code % 8))\"\n"
                             "        rest=$tail\n"
                             "    done\n"
                             "    printf x\n"
                             "}\n"
                             "if [ -n \"${NAUTILUS_SCRIPT_SELECTED_URIS:-}\" ]; then\n"
                             "    printf '%s\\n' \"$NAUTILUS_SCRIPT_SELECTED_URIS\" |\n"
                             "        while IFS= read -r uri; do\n"
                             "            path=$(local_path \"$uri\") || continue\n"
                             "            open_one \"${path%x}\"\n"
                             "        done\n"
                             "else\n"
                             "    # The program has another working folder: relative paths are "
                             "made whole here.\n"
                             "    for path in \"$@\"; do\n"
                             "        case $path in\n"
                             "            '') continue ;;\n"
                             "            /*) ;;\n"
                             "            *) path=${PWD%/}/$path ;;\n"
                             "        esac\n"
                             "        open_one \"$path\"\n"
                             "    done\n"
                             "fi\n")
                             .arg(title, words.join(' '));
    return text.toUtf8();
}

bool NautilusScripts::publish(const ShellVerb& verb) {
    return QDir().mkpath(m_folder) &&
           writeExecutableFileAtomically(scriptPath(verb), scriptText(verb));
}
