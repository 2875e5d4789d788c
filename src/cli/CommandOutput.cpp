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

namespace {

// Where an array written as it grows stands in its document's text: right after this opening.
QByteArray arrayOpening(const QString& key) {
    return '"' + key.toUtf8() + QByteArrayLiteral("\": [\n");
}

void write(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

}  // namespace

void CommandOutput::startArray(const QJsonObject& head, const QString& key) {
    if (!m_json)
        return;
    QJsonObject opening = head;
    opening.insert(key, QJsonArray());
    const QByteArray text = QJsonDocument(opening).toJson(QJsonDocument::Indented);
    const QByteArray marker = arrayOpening(key);
    m_progress.clear();
    write(text.left(text.indexOf(marker) + marker.size()));
    m_arrayKey = key;
    m_arrayEntries = 0;
}

// An entry's text is that of the same entry in an array of its own, one level further in.
void CommandOutput::arrayEntry(const QJsonObject& entry) {
    if (!m_json || m_arrayKey.isEmpty())
        return;
    const QByteArray alone = QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Indented);
    const qsizetype from = alone.indexOf('\n') + 1;
    const qsizetype to = alone.lastIndexOf(']');
    QByteArray inner = alone.mid(from, to - from);
    if (inner.endsWith('\n'))
        inner.chop(1);
    QByteArray shifted;
    shifted.reserve(inner.size() + 64);
    if (m_arrayEntries > 0)
        shifted += ",\n";
    for (const QByteArray& line : inner.split('\n'))
        shifted += QByteArrayLiteral("    ") + line + '\n';
    shifted.chop(1);
    m_progress.clear();
    write(shifted);
    ++m_arrayEntries;
}

ExitStatus CommandOutput::finish(QJsonObject document, const QString& summary) {
    m_progress.clear();
    if (m_json) {
        document.insert(QStringLiteral("summary"), summary);
        document.insert(QStringLiteral("problems"), QJsonArray::fromStringList(m_problems));
        document.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(m_warnings));
        if (m_arrayKey.isEmpty()) {
            write(QJsonDocument(document).toJson(QJsonDocument::Indented));
        } else {
            // The array's entries are out already; the rest of the document follows them.
            document.insert(m_arrayKey, QJsonArray());
            const QByteArray text = QJsonDocument(document).toJson(QJsonDocument::Indented);
            const QByteArray marker = arrayOpening(m_arrayKey);
            if (m_arrayEntries > 0)
                write("\n");
            write(text.mid(text.indexOf(marker) + marker.size()));
            m_arrayKey.clear();
        }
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
