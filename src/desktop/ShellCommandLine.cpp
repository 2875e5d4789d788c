#include "desktop/ShellCommandLine.h"

namespace ShellCommandLine {

namespace {

bool isBlank(QChar c) {
    return c == ' ' || c == '\t';
}

bool isPathPlaceholder(const QString& argument) {
    return argument.compare(QLatin1String("%L"), Qt::CaseInsensitive) == 0 ||
           argument == QLatin1String("%1") ||
           argument.compare(QLatin1String("%V"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString quote(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each one is doubled.
        quoted += QString(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows, so trailing backslashes are doubled too.
    quoted += QString(2 * backslashes, '\\');
    return quoted + '"';
}

QList<CommandArgument> parse(const QString& commandLine) {
    QList<CommandArgument> arguments;
    const qsizetype length = commandLine.size();
    qsizetype i = 0;
    while (true) {
        while (i < length && isBlank(commandLine[i]))
            ++i;
        if (i >= length)
            break;
        QString argument;
        bool inQuotes = false;
        while (i < length && (inQuotes || !isBlank(commandLine[i]))) {
            const QChar c = commandLine[i];
            if (c == '\\') {
                qsizetype count = 0;
                while (i < length && commandLine[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < length && commandLine[i] == '"') {
                    argument += QString(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument += QString(count, '\\');
                }
            } else if (c == '"') {
                // Inside quotes, "" stands for one quote.
                if (inQuotes && i + 1 < length && commandLine[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    inQuotes = !inQuotes;
                    ++i;
                }
            } else {
                argument += c;
                ++i;
            }
        }
        const bool isPath = isPathPlaceholder(argument);
        arguments.append({isPath ? QString() : argument, isPath});
    }
    return arguments;
}

}  // namespace ShellCommandLine
