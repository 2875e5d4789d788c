#pragma once

#include <QList>
#include <QString>

// One (host, path) of a cookie database; the host as stored, with its leading dot for a domain
// cookie.
struct CookieSite {
    QString host;
    QString path;

    bool operator==(const CookieSite&) const = default;
};

// A browser's cookie database: Chromium's "Cookies" (table cookies, host in host_key) or
// Firefox's "cookies.sqlite" (table moz_cookies, host in host). Nothing but those rows is read or
// changed.
class CookieDatabase {
  public:
    enum class Format { Chromium, Firefox };

    CookieDatabase(QString path, Format format);

    // The distinct (host, path) pairs. While the browser runs the file is read as it stands,
    // without a lock; an unreadable or foreign file gives none.
    QList<CookieSite> sites(bool browserRunning) const;
    // Deletes, in one transaction, every cookie of path whose host is host or "." + host; true
    // when at least one row went.
    bool removeSite(const QString& host, const QString& path) const;

  private:
    QString m_path;
    Format m_format;
};
