#include "cli/CommandOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "cli/TerminalProgress.h"

void CommandOutput::line(const QString& text) {
    if (m_json)
        return;
    m_progress.clear();
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
}

ExitStatus CommandOutput::finish(QJsonObject document, const QString& summary) {
    m_progress.clear();
    if (m_json) {
        document.insert(QStringLiteral("summary"), summary);
        document.insert(QStringLiteral("problems"), QJsonArray::fromStringList(m_problems));
        document.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(m_warnings));
        std::fprintf(stdout, "%s",
                     QJsonDocument(document).toJson(QJsonDocument::Indented).constData());
    } else {
        for (const QString& problem : std::as_const(m_problems))
            std::fprintf(stderr, "dorvane-cli: %s\n", problem.toUtf8().constData());
        for (const QString& warning : std::as_const(m_warnings))
            std::fprintf(stderr, "dorvane-cli: warning: %s\n", warning.toUtf8().constData());
        std::fprintf(stdout, "%s\n", summary.toUtf8().constData());
    }
    std::fflush(stdout);
    return m_problems.isEmpty() ? ExitStatus::Success : ExitStatus::SomethingNotDone;
}

QString CommandOutput::size(qint64 bytes) {
    constexpr const char* kUnits[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(kUnits[unit]));
}

QString CommandOutput::counted(qint64 count, const char* one, const char* many) {
    return QString::number(count) + ' ' + QLatin1String(count == 1 ? one : many);
}

QString CommandOutput::unreadableFolders(int folders, const char* notDone) {
    return (folders == 1 ? QStringLiteral("1 folder could not be read; its files were not ")
                         : QStringLiteral("%1 folders could not be read; their files were not ")
                               .arg(folders)) +
           QLatin1String(notDone);
}
