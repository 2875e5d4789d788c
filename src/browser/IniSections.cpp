#include "browser/IniSections.h"

QList<IniSection> IniSections::parse(const QByteArray& text) {
    QList<IniSection> sections;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!sections.isEmpty() && equals > 0)
            sections.last().values.insert(line.left(equals).trimmed().toLower(),
                                          line.mid(equals + 1).trimmed());
    }
    return sections;
}
