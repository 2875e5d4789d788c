#pragma once

#include <QByteArray>
#include <QIODevice>
#include <optional>

// The head of an entry file of Chromium's simple disk cache: a 24-byte header in little-endian
// order (magic, version, key length, key hash, padding) followed by the entry's key.
class ChromiumCacheEntry {
  public:
    static constexpr quint64 kInitialMagic = 0xfcfb6d1ba7725c30ULL;
    static constexpr quint32 kVersion = 5;
    static constexpr int kHeaderSize = 24;
    // Far above any real key; keeps a damaged length from asking for a huge read.
    static constexpr quint32 kMaxKeyLength = 1 << 20;

    // The key of the entry read from the start of file; nothing when the header is not one of
    // ours or the file ends before the key does.
    static std::optional<QByteArray> readKey(QIODevice& file);
};
