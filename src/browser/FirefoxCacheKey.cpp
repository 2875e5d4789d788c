#include "browser/FirefoxCacheKey.h"

QString FirefoxCacheKey::url(const QByteArray& key) {
    qsizetype at = 0;
    const qsizetype size = key.size();
    while (at < size) {
        if (key[at] == ':') {
            const QByteArray uri = key.mid(at + 1);
            return uri.isEmpty() ? QString() : QString::fromUtf8(uri);
        }
        // A tag: its letter, then its value up to a single comma.
        qsizetype end = at + 1;
        while (end < size) {
            if (key[end] == ',') {
                if (end + 1 < size && key[end + 1] == ',') {
                    end += 2;
                    continue;
                }
                break;
            }
            ++end;
        }
        if (end >= size)
            return {};
        at = end + 1;
    }
    return {};
}
