#include "settings/ListFile.h"

#include "fs/AtomicFile.h"
#include "fs/Utf8Sequence.h"
#include "platform/RegularFile.h"

namespace ListFile {

QStringList load(const QString& path, QString* error) {
    const RegularFileContent content = readRegularFile(path);
    if (content.state == RegularFileContent::State::Missing)
        return {};
    if (!content.isRead()) {
        *error = content.error;
        return {};
    }
    const QByteArray& bytes = content.bytes;
    QStringList items;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        items << utf8LineText(bytes.constData() + start, end - start);
        if (end < bytes.size() && bytes[end] == '\r')
            ++end;
        if (end < bytes.size() && bytes[end] == '\n')
            ++end;
        start = end;
    }
    return items;
}

bool save(const QString& path, const QStringList& items, QString* error) {
    QByteArray bytes;
    for (const QString& item : items)
        bytes += item.toUtf8() + "\r\n";
    return writeFileAtomically(path, bytes, error);
}

}  // namespace ListFile
