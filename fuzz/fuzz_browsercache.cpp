// Entry files of the browsers' caches, written by whatever pages the browser loaded: the heads
// of Chromium's and Firefox's entries and the addresses inside their keys.
#include <QBuffer>

#include "FuzzFiles.h"
#include "browser/ChromiumCacheEntry.h"
#include "browser/ChromiumCacheKey.h"
#include "browser/FirefoxCacheEntry.h"
#include "browser/FirefoxCacheKey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes = fuzzBytes(data, size);
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        if (const std::optional<QByteArray> key = ChromiumCacheEntry::readKey(file))
            ChromiumCacheKey::url(*key);
    }
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        if (const std::optional<QByteArray> key = FirefoxCacheEntry::readKey(file))
            FirefoxCacheKey::url(*key);
    }
    // The keys alone, as any bytes.
    ChromiumCacheKey::url(bytes);
    FirefoxCacheKey::url(bytes);
    return 0;
}
