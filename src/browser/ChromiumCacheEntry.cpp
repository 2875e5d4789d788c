#include "browser/ChromiumCacheEntry.h"

#include <QtEndian>

std::optional<QByteArray> ChromiumCacheEntry::readKey(QIODevice& file) {
    if (!file.seek(0))
        return std::nullopt;
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() != kHeaderSize)
        return std::nullopt;
    const char* bytes = header.constData();
    if (qFromLittleEndian<quint64>(bytes) != kInitialMagic ||
        qFromLittleEndian<quint32>(bytes + 8) != kVersion)
        return std::nullopt;
    const quint32 keyLength = qFromLittleEndian<quint32>(bytes + 12);
    if (keyLength == 0 || keyLength > kMaxKeyLength ||
        qint64(keyLength) > file.size() - kHeaderSize)
        return std::nullopt;
    QByteArray key = file.read(qint64(keyLength));
    if (key.size() != qsizetype(keyLength))
        return std::nullopt;
    return key;
}
