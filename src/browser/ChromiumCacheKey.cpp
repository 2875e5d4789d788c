#include "browser/ChromiumCacheKey.h"

namespace {

bool isNumber(QByteArrayView field) {
    if (field.isEmpty())
        return false;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

QString ChromiumCacheKey::url(const QByteArray& key) {
    const qsizetype first = key.indexOf('/');
    const qsizetype second = first < 0 ? -1 : key.indexOf('/', first + 1);
    if (second < 0 || !isNumber(QByteArrayView(key).first(first)) ||
        !isNumber(QByteArrayView(key).sliced(first + 1, second - first - 1)))
        return {};
    QByteArray rest = key.mid(second + 1);
    // A split (double-keyed) cache puts the sites first, separated from the URL by a blank.
    if (rest.startsWith("_dk_")) {
        const qsizetype blank = rest.lastIndexOf(' ');
        if (blank < 0)
            return {};
        rest = rest.mid(blank + 1);
    }
    if (rest.isEmpty() || rest.contains('\0'))
        return {};
    return QString::fromUtf8(rest);
}
