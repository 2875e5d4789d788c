#include "settings/ListFile.h"

#include <QFile>

#include "platform/AtomicFile.h"

namespace ListFile {

QStringList load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return {};
    }
    QStringList items;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        items << QString::fromUtf8(line);
        start = end + 1;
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
