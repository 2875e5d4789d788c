#include "browser/FirefoxCacheEntry.h"

#include <QtEndian>

namespace {

std::optional<quint32> readBigEndian32(QIODevice& file, qint64 offset) {
    if (!file.seek(offset))
        return std::nullopt;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return std::nullopt;
    return qFromBigEndian<quint32>(bytes.constData());
}

}  // namespace

std::optional<QByteArray> FirefoxCacheEntry::readKey(QIODevice& file) {
    const qint64 size = file.size();
    if (size < 4)
        return std::nullopt;
    const qint64 end = size - 4;  // where the trailing offset sits
    const auto metaOffset = readBigEndian32(file, end);
    if (!metaOffset || qint64(*metaOffset) > end)
        return std::nullopt;
    const qint64 hashCount = (qint64(*metaOffset) + kChunkSize - 1) / kChunkSize;
    const qint64 headerStart = qint64(*metaOffset) + 4 + 2 * hashCount;
    const auto version = readBigEndian32(file, headerStart);
    if (!version || *version < kLowestVersion || *version > kHighestVersion)
        return std::nullopt;
    // The first version had no flags field: seven fields instead of eight.
    const qint64 headerSize = *version == 1 ? 28 : 32;
    const auto keySize = readBigEndian32(file, headerStart + 24);
    if (!keySize || *keySize == 0 || *keySize > kMaxKeySize)
        return std::nullopt;
    const qint64 keyStart = headerStart + headerSize;
    if (keyStart + qint64(*keySize) + 1 > end || !file.seek(keyStart))
        return std::nullopt;
    QByteArray key = file.read(qint64(*keySize) + 1);
    if (key.size() != qsizetype(*keySize) + 1 || key.back() != '\0')
        return std::nullopt;
    key.chop(1);
    if (key.contains('\0'))
        return std::nullopt;
    return key;
}
