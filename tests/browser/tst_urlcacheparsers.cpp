#include <QBuffer>
#include <QtTest>

#include "UrlCacheFixtures.h"
#include "browser/ChromiumCacheEntry.h"
#include "browser/ChromiumCacheKey.h"
#include "browser/FirefoxCacheEntry.h"
#include "browser/FirefoxCacheKey.h"

using namespace fixtures;

namespace {

// The key a parser reads from bytes, or "<none>".
template <typename Parser>
QByteArray keyOf(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const auto key = Parser::readKey(buffer);
    return key ? *key : QByteArray("<none>");
}

}  // namespace

class UrlCacheParsersTest : public QObject {
    Q_OBJECT

  private slots:
    void chromiumEntryKey_data();
    void chromiumEntryKey();
    void chromiumKeyUrl_data();
    void chromiumKeyUrl();
    void firefoxEntryKey_data();
    void firefoxEntryKey();
    void firefoxKeyUrl_data();
    void firefoxKeyUrl();
};

void UrlCacheParsersTest::chromiumEntryKey_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("key");

    const QByteArray key = "1/0/_dk_https://a.test https://a.test https://a.test/x.png";
    const QByteArray valid = chromiumEntry(key);
    QTest::newRow("valid") << valid << key;
    QTest::newRow("plain key, no body")
        << chromiumEntry("1/0/https://x.test/", "") << QByteArray("1/0/https://x.test/");
    QTest::newRow("wrong magic") << chromiumEntry(key, "b", 0xfcfb6d1ba7725c31ULL)
                                 << QByteArray("<none>");
    QTest::newRow("other version")
        << chromiumEntry(key, "b", 0xfcfb6d1ba7725c30ULL, 6) << QByteArray("<none>");
    QTest::newRow("header cut short") << valid.left(23) << QByteArray("<none>");
    QTest::newRow("key cut short") << valid.left(24 + key.size() - 1) << QByteArray("<none>");
    QByteArray tooLong = valid;
    tooLong.replace(12, 4, littleEndian32(0xfffffff0));
    QTest::newRow("key length past the end") << tooLong << QByteArray("<none>");
    QByteArray empty = valid;
    empty.replace(12, 4, littleEndian32(0));
    QTest::newRow("empty key") << empty << QByteArray("<none>");
    QTest::newRow("empty file") << QByteArray() << QByteArray("<none>");
    QTest::newRow("garbage") << QByteArray(300, '\xff') << QByteArray("<none>");
}

void UrlCacheParsersTest::chromiumEntryKey() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, key);
    QCOMPARE(keyOf<ChromiumCacheEntry>(file), key);
}

void UrlCacheParsersTest::chromiumKeyUrl_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("url");

    QTest::newRow("plain") << QByteArray("1/0/https://x.test/a?b=1") << "https://x.test/a?b=1";
    QTest::newRow("post body id") << QByteArray("1/42/https://x.test/form")
                                  << "https://x.test/form";
    QTest::newRow("split, two sites")
        << QByteArray("0/0/_dk_https://a.com https://b.com https://c.com/") << "https://c.com/";
    QTest::newRow("subframe") << QByteArray("0/0/_dk_s_ https://a.com/") << "https://a.com/";
    QTest::newRow("cross-site navigation")
        << QByteArray("1/0/_dk_cn_https://a.com https://a.com https://a.com/page")
        << "https://a.com/page";
    QTest::newRow("nonce third token")
        << QByteArray("1/0/_dk_https://a.com https://a.com 1234abcd https://d.com/x")
        << "https://d.com/x";
    QTest::newRow("escaped blank in url")
        << QByteArray("1/0/_dk_http://a.test http://a.test http://a.test/a%20b.png")
        << "http://a.test/a%20b.png";
    QTest::newRow("one slash") << QByteArray("1/https://x.test/") << "";
    QTest::newRow("no slash") << QByteArray("garbage") << "";
    QTest::newRow("fields not numbers") << QByteArray("a/b/https://x.test/") << "";
    QTest::newRow("split without url") << QByteArray("1/0/_dk_https://a.com") << "";
    QTest::newRow("nothing after fields") << QByteArray("1/0/") << "";
}

void UrlCacheParsersTest::chromiumKeyUrl() {
    QFETCH(QByteArray, key);
    QFETCH(QString, url);
    QCOMPARE(ChromiumCacheKey::url(key), url);
}

void UrlCacheParsersTest::firefoxEntryKey_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("key");

    const QByteArray key = "O^partitionKey=%28https%2Ca.com%29,:https://a.com/x.js";
    const QByteArray valid = firefoxEntry(key);
    QTest::newRow("version 3") << valid << key;
    QTest::newRow("version 4") << firefoxEntry(key, "data", 4) << key;
    QTest::newRow("version 1 without flags") << firefoxEntry(key, "data", 1) << key;
    QTest::newRow("empty body") << firefoxEntry(key, "") << key;
    QTest::newRow("two chunks of data")
        << firefoxEntry(key, QByteArray(256 * 1024 + 1, 'd')) << key;
    QTest::newRow("unknown version") << firefoxEntry(key, "data", 5) << QByteArray("<none>");
    QByteArray pastEnd = valid;
    pastEnd.replace(pastEnd.size() - 4, 4, bigEndian32(quint32(valid.size())));
    QTest::newRow("offset past the end") << pastEnd << QByteArray("<none>");
    QByteArray noNul = valid;
    noNul[noNul.indexOf(key) + key.size()] = 'x';
    QTest::newRow("no NUL after key") << noNul << QByteArray("<none>");
    QTest::newRow("cut inside the key")
        << valid.left(valid.indexOf(key) + 5) + bigEndian32(4) << QByteArray("<none>");
    QTest::newRow("three bytes") << QByteArray("abc") << QByteArray("<none>");
    QTest::newRow("garbage") << QByteArray(100, '\x7f') << QByteArray("<none>");
}

void UrlCacheParsersTest::firefoxEntryKey() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, key);
    QCOMPARE(keyOf<FirefoxCacheEntry>(file), key);
}

void UrlCacheParsersTest::firefoxKeyUrl_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("url");

    QTest::newRow("anonymous") << QByteArray("a,:https://example.com/x.js")
                               << "https://example.com/x.js";
    QTest::newRow("partition key")
        << QByteArray("O^partitionKey=%28https%2Ca.com%29,:https://b.com/img.png")
        << "https://b.com/img.png";
    QTest::newRow("doubled comma") << QByteArray("O^a=1,,2,a,:http://x.test/") << "http://x.test/";
    QTest::newRow("id enhancement")
        << QByteArray("~123,:http://x.test/post") << "http://x.test/post";
    QTest::newRow("private") << QByteArray("p,:http://x.test/") << "http://x.test/";
    QTest::newRow("no tags") << QByteArray(":about:home") << "about:home";
    QTest::newRow("no colon") << QByteArray("a,http://x.test/") << "";
    QTest::newRow("tag not ended") << QByteArray("O^a=1") << "";
    QTest::newRow("nothing after colon") << QByteArray("a,:") << "";
}

void UrlCacheParsersTest::firefoxKeyUrl() {
    QFETCH(QByteArray, key);
    QFETCH(QString, url);
    QCOMPARE(FirefoxCacheKey::url(key), url);
}

QTEST_GUILESS_MAIN(UrlCacheParsersTest)
#include "tst_urlcacheparsers.moc"
