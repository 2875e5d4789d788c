#include "desktop/GSettingsList.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kToolTimeoutMs = 15000;

struct ToolRun {
    bool ran = false;  // started and ended by itself
    int exitCode = -1;
    QString output;
    QString errorOutput;
};

// Runs gsettings with fixed arguments, never through a shell.
ToolRun runTool(const QStringList& arguments) {
    ToolRun run;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty())
        return run;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted(kToolTimeoutMs))
        return run;
    process.closeWriteChannel();
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(kToolTimeoutMs);
        return run;
    }
    run.ran = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errorOutput = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

// One quoted string of GVariant text at text[*at] (the quote), escapes resolved.
std::optional<QString> parseString(const QString& text, qsizetype* at) {
    const QChar quote = text[*at];
    QString out;
    for (qsizetype i = *at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == quote) {
            *at = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        const QChar next = text[i];
        switch (next.unicode()) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case 'u':
            case 'U': {
                const int digits = next == 'u' ? 4 : 8;
                bool ok = false;
                const uint code = text.mid(i + 1, digits).toUInt(&ok, 16);
                if (!ok || text.mid(i + 1, digits).size() != digits)
                    return std::nullopt;
                const char32_t character = code;
                out += QString::fromUcs4(&character, 1);
                i += digits;
                break;
            }
            default:
                out += next;
                break;
        }
    }
    return std::nullopt;
}

}  // namespace

GSettingsList::GSettingsList(QString schema, QString key)
    : m_schema(std::move(schema)), m_key(std::move(key)) {}

std::optional<QStringList> GSettingsList::parseList(const QString& input) {
    QString text = input.trimmed();
    if (text.startsWith(QLatin1String("@as")))
        text = text.mid(3).trimmed();
    if (!text.startsWith('[') || !text.endsWith(']'))
        return std::nullopt;
    QStringList list;
    qsizetype at = 1;
    const qsizetype end = text.size() - 1;
    auto skipBlanks = [&] {
        while (at < end && text[at].isSpace())
            ++at;
    };
    skipBlanks();
    while (at < end) {
        if (text[at] != '\'' && text[at] != '"')
            return std::nullopt;
        const std::optional<QString> item = parseString(text, &at);
        if (!item)
            return std::nullopt;
        list << *item;
        skipBlanks();
        if (at < end) {
            if (text[at] != ',')
                return std::nullopt;
            ++at;
            skipBlanks();
        }
    }
    return list;
}

QString GSettingsList::listText(const QStringList& list) {
    QStringList items;
    for (const QString& entry : list) {
        QString item = QStringLiteral("'");
        for (const QChar c : entry) {
            if (c == '\\' || c == '\'')
                item += '\\' + QString(c);
            else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                item += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                item += c;
        }
        items << item + '\'';
    }
    return '[' + items.join(QStringLiteral(", ")) + ']';
}

GSettingsList::Reading GSettingsList::read(QString* error) const {
    Reading reading;
    // Asking for the key's range first tells a missing schema or key (no list) from a failing
    // back end.
    const ToolRun range = runTool({QStringLiteral("range"), m_schema, m_key});
    if (!range.ran || range.exitCode != 0)
        return reading;
    reading.exists = true;
    const ToolRun get = runTool({QStringLiteral("get"), m_schema, m_key});
    const std::optional<QStringList> list =
        get.ran && get.exitCode == 0 ? parseList(get.output) : std::nullopt;
    if (list) {
        reading.list = *list;
    } else if (error) {
        *error = QStringLiteral("gsettings could not read %1 %2: %3")
                     .arg(m_schema, m_key, get.errorOutput);
    }
    return reading;
}

bool GSettingsList::write(const QStringList& list, QString* error) {
    const ToolRun set = runTool({QStringLiteral("set"), m_schema, m_key, listText(list)});
    // A back end that cannot store the change (dconf without its service) only warns, so what
    // was stored is read back.
    QString readError;
    if (set.ran && set.exitCode == 0 && read(&readError).list == list && readError.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("gsettings could not write %1 %2: %3")
                     .arg(m_schema, m_key, set.errorOutput);
    return false;
}

std::optional<QStringList> GSettingsList::entries(QString* error) const {
    QString readError;
    const Reading reading = read(&readError);
    if (!reading.exists || !readError.isEmpty()) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    return reading.list;
}

bool GSettingsList::clear(QString* error) {
    QString readError;
    const Reading reading = read(&readError);
    if (!reading.exists)
        return true;
    if (readError.isEmpty() && reading.list.isEmpty())
        return true;
    return write({}, error);
}

bool GSettingsList::remove(const QString& entry, QString* error) {
    QString readError;
    const Reading reading = read(&readError);
    if (!reading.exists)
        return true;
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    QStringList list = reading.list;
    if (list.removeAll(entry) == 0)
        return true;
    return write(list, error);
}
