#include "BenchBrowserProfile.h"

#include <QDir>
#include <QFile>

#include "UrlCacheFixtures.h"

using namespace fixtures;

namespace BenchBrowserProfile {

bool create(const QString& world, int entries, int hosts) {
    const QString profile = world + "/config/chromium/Default";
    const QString cache = world + "/cache/chromium/Default/Cache/Cache_Data";
    if (!QDir().mkpath(world + "/home") || !QDir().mkpath(profile) || !QDir().mkpath(cache))
        return false;
    // Bodies of a few kilobytes, like the scripts, styles and small images that fill a cache.
    const QByteArray body(4096, 'b');
    for (int i = 0; i < entries; ++i) {
        const QByteArray site = "https://site" + QByteArray::number(i % hosts) + ".example";
        const QByteArray key =
            "1/0/_dk_" + site + " " + site + " " + site + "/asset/" + QByteArray::number(i) + ".js";
        QFile file(cache +
                   QStringLiteral("/%1_0").arg(quint64(i) * 2654435761u, 16, 16, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(chromiumEntry(key, body)) < 0)
            return false;
    }
    QFile localState(world + "/config/chromium/Local State");
    if (!localState.open(QIODevice::WriteOnly) ||
        localState.write(R"({"profile":{"info_cache":{"Default":{"name":"Bench"}}}})") < 0)
        return false;
    QFile index(cache + "/index");
    if (!index.open(QIODevice::WriteOnly) || index.write(QByteArray(24, '\0')) < 0)
        return false;
    QList<CookieRow> rows;
    for (int i = 0; i < hosts; ++i) {
        const QString host = QStringLiteral(".site%1.example").arg(i);
        rows.append({host, "session", "/"});
        rows.append({host, "prefs", "/"});
    }
    return createChromiumCookies(profile + "/Cookies", rows);
}

}  // namespace BenchBrowserProfile
