#pragma once

#include <QByteArray>
#include <QIODevice>
#include <optional>

// An entry file of Firefox's cache2: the data, then the metadata (a hash, one 16-bit hash per
// 256 KiB chunk of data, a header of big-endian 32-bit fields, the key and its NUL, the elements),
// and last the 32-bit offset where the metadata starts.
class FirefoxCacheEntry {
  public:
    static constexpr qint64 kChunkSize = 256 * 1024;
    static constexpr quint32 kLowestVersion = 1;
    static constexpr quint32 kHighestVersion = 4;
    static constexpr quint32 kMaxKeySize = 1 << 20;

    // The key of the entry; nothing when the metadata does not fit the file or is not one of the
    // known versions.
    static std::optional<QByteArray> readKey(QIODevice& file);
};
