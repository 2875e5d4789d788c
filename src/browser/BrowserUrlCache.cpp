#include "browser/BrowserUrlCache.h"

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "browser/BrowserFiles.h"
#include "browser/ChromiumCacheEntry.h"
#include "browser/ChromiumCacheKey.h"
#include "browser/CookieDatabase.h"
#include "browser/FirefoxCacheEntry.h"
#include "browser/FirefoxCacheKey.h"
#include "browser/RunningBrowser.h"

namespace {

QString loginName(const QProcessEnvironment& environment) {
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = environment.value(QString::fromLatin1(variable));
        if (!name.isEmpty())
            return name;
    }
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr ? QString::fromLocal8Bit(user->pw_name) : QString();
}

// Chromium names an entry's files by a hash: "<16 hex digits>_0" holds the key, "_1" and "_s"
// belong to the same entry.
bool isChromiumEntryFile(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{16}_0$"));
    return pattern.match(name).hasMatch();
}

// Firefox names an entry's file by the SHA-1 of its key in upper-case hex.
bool isFirefoxEntryFile(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{40}$"));
    return pattern.match(name).hasMatch();
}

CookieDatabase::Format cookieFormat(BrowserKind kind) {
    return kind == BrowserKind::Chromium ? CookieDatabase::Format::Chromium
                                         : CookieDatabase::Format::Firefox;
}

}  // namespace

BrowserUrlCache::BrowserUrlCache(const QProcessEnvironment& environment)
    : m_environment(environment),
      m_cookiePrefix(QStringLiteral("Cookie:") + loginName(environment) + '@') {}

QString BrowserUrlCache::cookieAddress(const QString& host, const QString& path) const {
    return m_cookiePrefix + (host.startsWith('.') ? host.mid(1) : host) + path;
}

QList<UrlCacheEntry> BrowserUrlCache::entries() {
    scan();
    return m_entries;
}

void BrowserUrlCache::scan() {
    BrowserProfiles::Discovery discovery = BrowserProfiles(m_environment).discover();
    m_profiles = std::move(discovery.profiles);
    m_recordsLeftAlone = std::move(discovery.recordsLeftAlone);
    m_entries.clear();
    m_leftAlone.clear();
    m_cacheFiles.clear();
    m_cookieSites.clear();
    m_runningAtScan.clear();
    for (qsizetype index = 0; index < m_profiles.size(); ++index) {
        const BrowserProfile& profile = m_profiles[index];
        const bool chromium = profile.kind == BrowserKind::Chromium;
        for (const QString& folder : profile.cacheFolders) {
            QStringList links;
            const QStringList names = BrowserFiles::fileNames(folder, &links);
            // An entry file's place taken by a link: neither it nor what it points to is read.
            for (const QString& name : std::as_const(links))
                if (chromium ? isChromiumEntryFile(name) : isFirefoxEntryFile(name))
                    m_leftAlone.append(
                        {profile.folder, folder + '/' + name, false, StoreOutcome::Link});
            // Most entries have no stream or sparse file beside them: only those listed are
            // looked at.
            const QSet<QString> present(names.begin(), names.end());
            for (const QString& name : names) {
                if (chromium ? !isChromiumEntryFile(name) : !isFirefoxEntryFile(name))
                    continue;
                const QString path = folder + '/' + name;
                qint64 bytes = 0;
                const QString url = cacheFileUrl(profile.kind, path, &bytes);
                if (url.isEmpty())
                    continue;
                if (chromium) {
                    const QString stem = name.chopped(1);
                    for (const char companion : {'1', 's'}) {
                        if (present.contains(stem + companion))
                            bytes += BrowserFiles::regularFileSize(folder + '/' + stem + companion);
                    }
                }
                m_entries.append({url, kNormalCacheEntry});
                m_cacheFiles[url].append({index, path, bytes});
            }
        }
        const bool running = RunningBrowser::runs(profile);
        m_runningAtScan.append(running);
        for (const QString& database : profile.cookieDatabases) {
            const CookieDatabase::Sites cookies =
                CookieDatabase(database, cookieFormat(profile.kind)).sites(running);
            if (cookies.outcome != StoreOutcome::Changed && cookies.outcome != StoreOutcome::Absent)
                m_leftAlone.append({profile.folder, database, true, cookies.outcome});
            for (const CookieSite& site : cookies.sites) {
                const QString address = cookieAddress(site.host, site.path);
                m_entries.append({address, kNormalCacheEntry | kCookieCacheEntry});
                m_cookieSites[address].append({index, database, site});
            }
        }
    }
    m_scanned = true;
}

QString BrowserUrlCache::cacheFileUrl(BrowserKind kind, const QString& path, qint64* bytes) {
    QFile file;
    if (!BrowserFiles::openForReading(path, file))
        return {};
    if (bytes)
        *bytes = file.size();
    if (kind == BrowserKind::Chromium) {
        const auto key = ChromiumCacheEntry::readKey(file);
        return key ? ChromiumCacheKey::url(*key) : QString();
    }
    const auto key = FirefoxCacheEntry::readKey(file);
    return key ? FirefoxCacheKey::url(*key) : QString();
}

BrowserUrlCache::~BrowserUrlCache() {
    commitRemovals();
}

bool BrowserUrlCache::deleteEntry(const QString& address) {
    if (!m_scanned)
        scan();
    bool deleted = deleteCacheFiles(address);
    if (address.startsWith(m_cookiePrefix))
        deleted = deleteCookies(address) || deleted;
    return deleted;
}

UrlCacheEntryFacts BrowserUrlCache::factsOf(const QString& address) {
    UrlCacheEntryFacts facts;
    bool anyFree = false;
    bool anyPlace = false;
    for (const CacheFile& file : m_cacheFiles.value(address)) {
        anyPlace = true;
        anyFree = anyFree || !m_runningAtScan.value(file.profile);
        facts.bytes = std::max<qint64>(facts.bytes, 0) + file.bytes;
    }
    for (const CookieStore& store : m_cookieSites.value(address)) {
        anyPlace = true;
        anyFree = anyFree || !m_runningAtScan.value(store.profile);
    }
    facts.heldByRunningBrowser = anyPlace && !anyFree;
    return facts;
}

bool BrowserUrlCache::deleteCacheFiles(const QString& address) {
    const auto found = m_cacheFiles.find(address);
    if (found == m_cacheFiles.end())
        return false;
    bool deleted = false;
    QList<CacheFile> kept;
    for (const CacheFile& file : *found) {
        const BrowserProfile& profile = m_profiles[file.profile];
        if (RunningBrowser::runs(profile)) {
            kept.append(file);
            continue;
        }
        // The file may have changed since it was listed: remove it only while it still holds
        // this address.
        const auto stillHoldsAddress = [kind = profile.kind, path = file.path, address] {
            return cacheFileUrl(kind, path) == address;
        };
        QList<QByteArray> companions;
        if (profile.kind == BrowserKind::Chromium) {
            const QString stem = file.path.chopped(1);
            companions = {QFile::encodeName(stem + '1'), QFile::encodeName(stem + 's')};
        }
        if (m_batchDepth > 0) {
            // Removed with the next few hundred, checked just before (see RemovalQueue).
            m_fileRemovals.add(QFile::encodeName(file.path), std::move(companions),
                               stillHoldsAddress);
            deleted = true;
        } else if (stillHoldsAddress() && BrowserFiles::remove(file.path)) {
            deleted = true;
            for (const QByteArray& companion : std::as_const(companions))
                BrowserFiles::remove(QFile::decodeName(companion));
        }
    }
    if (kept.isEmpty())
        m_cacheFiles.erase(found);
    else
        *found = kept;
    return deleted;
}

bool BrowserUrlCache::deleteCookies(const QString& address) {
    // A domain cookie (".a.test") and a host cookie ("a.test") share an address; both go.
    bool deleted = false;
    for (const CookieStore& store : m_cookieSites.value(address)) {
        const BrowserProfile& profile = m_profiles[store.profile];
        if (!RunningBrowser::runs(profile) &&
            removalOf(store.database, profile.kind).removeSite(store.site))
            deleted = true;
    }
    if (m_batchDepth == 0)
        commitRemovals();
    return deleted;
}

CookieRemoval& BrowserUrlCache::removalOf(const QString& database, BrowserKind kind) {
    std::unique_ptr<CookieRemoval>& removal = m_removals[database];
    if (!removal)
        removal = std::make_unique<CookieRemoval>(database, cookieFormat(kind));
    return *removal;
}

void BrowserUrlCache::commitRemovals() {
    // A removal that does not reach the file fails silently, as any failed deletion does.
    for (auto& [database, removal] : m_removals)
        removal->commit();
    m_removals.clear();
}

void BrowserUrlCache::beginDeletions() {
    ++m_batchDepth;
}

void BrowserUrlCache::endDeletions() {
    if (m_batchDepth > 0 && --m_batchDepth == 0) {
        m_fileRemovals.flush();
        commitRemovals();
    }
}
