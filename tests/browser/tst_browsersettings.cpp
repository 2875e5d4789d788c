#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

#include <unistd.h>
#include <climits>

#include "TestWorld.h"
#include "browser/ChromiumPreferences.h"
#include "browser/FirefoxPrefs.h"

namespace {

// Settings as Chromium writes them, with keys this program knows nothing about.
const QByteArray kPreferences =
    "{\"browser\":{\"window_placement\":{\"left\":10,\"maximized\":false}},"
    "\"profile\":{\"name\":\"Person "
    "1\",\"exit_type\":\"Normal\",\"creation_time\":\"13412345678901234\"},"
    "\"protection\":{\"macs\":{\"homepage\":\"0F156BE8\"}},\"big\":9007199254740993,\"ratio\":0.25,"
    "\"session\":{\"restore_on_startup\":1,\"restore_on_startup_migrated\":true},"
    "\"autofill\":{\"profile_enabled\":true,\"last_version_deduped\":156},"
    "\"name\":\"Bücher \\\"quoted\\\"\"}";

// Addresses made to break out of a string in either file.
const QStringList kHostileAddresses = {
    "https://a.example/?q=\"quoted\"",
    "https://a.example/back\\slash\\",
    "https://a.example/\\\"",
    "x\"); user_pref(\"evil.pref\", true); //",
    "x\\\"); user_pref(\"evil.pref\", true); //",
    "https://a.example/line\nuser_pref(\"evil.pref\", true);",
    "https://a.example/\r\t\x01\x7f",
    QString::fromUtf8("https://bücher.example/\xF0\x9F\x93\x9A"),
    "x */ user_pref(\"evil.pref\", true); /*",
};

// The entries of a listing that may go on; "(<outcome>)" when it may not.
QStringList listed(const TraceListing& listing) {
    if (listing.outcome != StoreOutcome::Changed)
        return {QStringLiteral("(left alone: %1)").arg(int(listing.outcome))};
    QStringList entries;
    for (const TraceEntry& entry : listing.entries)
        entries.append(entry.what);
    return entries;
}

QByteArray hostName() {
    char buffer[HOST_NAME_MAX + 1] = {};
    ::gethostname(buffer, sizeof(buffer) - 1);
    return buffer;
}

}  // namespace

class TestBrowserSettings : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;

    BrowserProfile chromium() const {
        BrowserProfile profile;
        profile.kind = BrowserKind::Chromium;
        profile.lockFolder = m_world->configHome() + "/chromium";
        profile.folder = profile.lockFolder + "/Default";
        return profile;
    }
    QString firefox() const { return m_world->path("home/.mozilla/firefox/a1.default"); }
    void writePreferences(const QByteArray& bytes) {
        m_world->writeFile("config/chromium/Default/Preferences", bytes);
    }
    QByteArray preferences() const {
        return m_world->readFile("config/chromium/Default/Preferences");
    }
    QJsonObject settings() const { return QJsonDocument::fromJson(preferences()).object(); }
    void writeUserJs(const QByteArray& bytes) {
        m_world->writeFile("home/.mozilla/firefox/a1.default/user.js", bytes);
    }
    QByteArray userJs() const {
        return m_world->readFile("home/.mozilla/firefox/a1.default/user.js");
    }
    // The lock of a browser that runs: this process stands for it.
    void lockChromium() {
        QVERIFY(QFile::link(hostName() + '-' + QByteArray::number(::getpid()),
                            chromium().lockFolder + "/SingletonLock"));
    }

  private Q_SLOTS:
    void init() {
        m_world = std::make_unique<TestWorld>();
        m_world->writeFile("home/.mozilla/firefox/a1.default/times.json", "{}");
    }
    void cleanup() { m_world.reset(); }

    void chromiumHomePageKeepsEverythingElse() {
        writePreferences(kPreferences);
        const QJsonObject before = settings();
        ChromiumPreferences preferences(chromium());
        QCOMPARE(preferences.homePage(), std::nullopt);
        QVERIFY(!preferences.opensAtStart("https://mine.example/"));

        QCOMPARE(preferences.setHomePage("https://mine.example/"), StoreOutcome::Changed);
        QCOMPARE(preferences.homePage(), QString("https://mine.example/"));
        QVERIFY(preferences.opensAtStart("https://mine.example/"));
        QJsonObject after = settings();
        QCOMPARE(after.value("homepage_is_newtabpage"), QJsonValue(false));
        const QJsonObject session = after.value("session").toObject();
        QCOMPARE(session.value("restore_on_startup"), QJsonValue(4));
        QCOMPARE(session.value("startup_urls"), QJsonValue(QJsonArray{"https://mine.example/"}));
        QCOMPARE(session.value("restore_on_startup_migrated"), QJsonValue(true));

        // Everything else as it was, numbers beyond a double's precision included.
        after.remove("homepage");
        after.remove("homepage_is_newtabpage");
        after.insert("session", before.value("session"));
        QCOMPARE(after, before);
        QVERIFY(this->preferences().contains("9007199254740993"));

        // Already in place: not written again.
        const QDateTime written = QFileInfo(preferences.path()).lastModified();
        QFile::setPermissions(preferences.path(), QFile::ReadOwner);
        QCOMPARE(preferences.setHomePage("https://mine.example/"), StoreOutcome::Changed);
        QCOMPARE(QFileInfo(preferences.path()).lastModified(), written);
    }

    void chromiumFormSuggestionsOff() {
        writePreferences(kPreferences);
        ChromiumPreferences preferences(chromium());
        QCOMPARE(preferences.turnOffFormSuggestions(), StoreOutcome::Changed);
        const QJsonObject autofill = settings().value("autofill").toObject();
        QCOMPARE(autofill.value("profile_enabled"), QJsonValue(false));
        QCOMPARE(autofill.value("credit_card_enabled"), QJsonValue(false));
        QCOMPARE(autofill.value("enabled"), QJsonValue(false));
        QCOMPARE(autofill.value("last_version_deduped"), QJsonValue(156));
        QCOMPARE(settings().value("name"), QJsonValue(QString::fromUtf8("Bücher \"quoted\"")));
    }

    // The file stays the browser's: the switches change where they stand or are added at the end
    // of their object, and every other byte (order, spacing, escapes, number forms) is kept.
    void chromiumRewriteKeepsEveryOtherByte_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("switches in place, others around them")
            << QByteArray(R"({"z":1, "autofill": {"profile_enabled": true,"enabled" :true, )"
                          R"("credit_card_enabled":true},"a":"\u003Cb\u003E","n":1.50e2})")
            << QByteArray(R"({"z":1, "autofill": {"profile_enabled": false,"enabled" :false, )"
                          R"("credit_card_enabled":false},"a":"\u003Cb\u003E","n":1.50e2})");
        QTest::newRow("switches missing")
            << QByteArray("{\n  \"b\": [1, {\"enabled\": true}],\n  \"autofill\": {\"x\": 2}\n}\n")
            << QByteArray(
                   "{\n  \"b\": [1, {\"enabled\": true}],\n  \"autofill\": {\"x\": 2,"
                   "\"profile_enabled\":false,\"credit_card_enabled\":false,"
                   "\"enabled\":false}\n}\n");
        QTest::newRow("no autofill object")
            << QByteArray(R"({"\u0061utofill2":{}})")
            << QByteArray(R"({"\u0061utofill2":{},"autofill":{"profile_enabled":false,)"
                          R"("credit_card_enabled":false,"enabled":false}})");
        QTest::newRow("a name given twice: the last counts")
            << QByteArray(R"({"autofill":{"enabled":true},"autofill":{"enabled":true}})")
            << QByteArray(R"({"autofill":{"enabled":true},"autofill":{"enabled":false,)"
                          R"("profile_enabled":false,"credit_card_enabled":false}})");
    }

    void chromiumRewriteKeepsEveryOtherByte() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writePreferences(before);
        QCOMPARE(ChromiumPreferences(chromium()).turnOffFormSuggestions(), StoreOutcome::Changed);
        QCOMPARE(preferences(), after);
    }

    // The listing names each switch the clean turns off, and none once they are off.
    void chromiumFormSuggestionSwitchesListed_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("switches");
        QTest::newRow("as Chromium writes them")
            << kPreferences
            << QStringList{"autofill.profile_enabled", "autofill.credit_card_enabled",
                           "autofill.enabled"};
        QTest::newRow("one of them off")
            << QByteArray(R"({"autofill":{"profile_enabled":false,"enabled":true}})")
            << QStringList{"autofill.credit_card_enabled", "autofill.enabled"};
        QTest::newRow("all off") << QByteArray(R"({"autofill":{"profile_enabled":false,)"
                                               R"("credit_card_enabled":false,"enabled":false}})")
                                 << QStringList();
    }
    void chromiumFormSuggestionSwitchesListed() {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, switches);
        writePreferences(settings);
        ChromiumPreferences preferences(chromium());
        QStringList expected;
        for (const QString& name : switches)
            expected.append(name + " set to false in Preferences");
        QCOMPARE(listed(preferences.listFormSuggestionsOff()), expected);
        QCOMPARE(this->preferences(), settings);
        QCOMPARE(preferences.turnOffFormSuggestions(), StoreOutcome::Changed);
        QCOMPARE(listed(preferences.listFormSuggestionsOff()), QStringList());
    }

    void chromiumLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<StoreOutcome>("outcome");
        QTest::newRow("browser running") << "running" << StoreOutcome::BrowserRunning;
        QTest::newRow("link in place of the file") << "link" << StoreOutcome::Link;
        QTest::newRow("not JSON") << "garbage" << StoreOutcome::UnknownSchema;
        QTest::newRow("no file") << "absent" << StoreOutcome::Absent;
    }
    void chromiumLeftAlone() {
        QFETCH(QString, kind);
        QFETCH(StoreOutcome, outcome);
        const QString file = chromium().folder + "/Preferences";
        const QString target = m_world->path("elsewhere/Preferences");
        m_world->writeFile("elsewhere/Preferences", kPreferences);
        QVERIFY(QDir().mkpath(chromium().folder));
        if (kind == "running") {
            writePreferences(kPreferences);
            lockChromium();
        } else if (kind == "link") {
            QVERIFY(QFile::link(target, file));
        } else if (kind == "garbage") {
            writePreferences("{\"homepage\": ");
        }
        const QByteArray before = preferences();
        ChromiumPreferences preferences(chromium());
        QCOMPARE(preferences.listFormSuggestionsOff().outcome, outcome);
        QString error;
        QCOMPARE(preferences.setHomePage("https://mine.example/", &error), outcome);
        QCOMPARE(preferences.turnOffFormSuggestions(), outcome);
        QCOMPARE(error.isEmpty(), kind == "absent");
        QCOMPARE(this->preferences(), before);
        QCOMPARE(m_world->readFile("elsewhere/Preferences"), kPreferences);
        QCOMPARE(QFileInfo(file).isSymLink(), kind == "link");
        QCOMPARE(QFileInfo::exists(file) || QFileInfo(file).isSymLink(), kind != "absent");
    }

    void hostileAddresses_data() {
        QTest::addColumn<QString>("url");
        for (const QString& url : kHostileAddresses)
            QTest::newRow(qPrintable(url.left(24))) << url;
    }
    void hostileAddresses() {
        QFETCH(QString, url);
        writePreferences(kPreferences);
        ChromiumPreferences preferences(chromium());
        QCOMPARE(preferences.setHomePage(url), StoreOutcome::Changed);
        QCOMPARE(preferences.homePage(), url);
        QVERIFY(preferences.opensAtStart(url));

        writeUserJs("user_pref(\"browser.startup.homepage\", \"https://old.example/\");\n");
        FirefoxPrefs prefs(firefox());
        QCOMPARE(prefs.setHomePage(url), StoreOutcome::Changed);
        QCOMPARE(prefs.homePage(), url);
        QVERIFY(prefs.opensAtStart(url));
        // Two statements, one line each: nothing of the address escaped its string.
        const QByteArray text = userJs();
        QCOMPARE(text.count('\n'), 2);
        QVERIFY(FirefoxPrefs::userPref(text, "evil.pref").isNull());
        QVERIFY(text.startsWith("user_pref(\"browser.startup.homepage\", \""));
    }

    void userJsEdits_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray home =
            "user_pref(\"browser.startup.homepage\", \"https://mine.example/\");";
        const QByteArray page = "user_pref(\"browser.startup.page\", 1);";
        QTest::newRow("no file") << QByteArray() << home + "\n" + page + "\n";
        QTest::newRow("other lines kept")
            << QByteArray("// mine\r\nuser_pref(\"a.b\", \"x\");\r\n/* a\nblock */\n")
            << "// mine\r\nuser_pref(\"a.b\", \"x\");\r\n/* a\nblock */\n" + home + "\n" + page +
                   "\n";
        QTest::newRow("no line end at the end")
            << QByteArray("user_pref(\"a.b\", 2);")
            << "user_pref(\"a.b\", 2);\n" + home + "\n" + page + "\n";
        QTest::newRow("rewritten in place")
            << QByteArray(
                   "user_pref(\"a\", 1);\n  user_pref( 'browser.startup.page' , 3 ) ;  // "
                   "restore\nuser_pref(\"z\", 2);\n")
            << "user_pref(\"a\", 1);\n  " + page + "  // restore\nuser_pref(\"z\", 2);\n" + home +
                   "\n";
        QTest::newRow("later duplicates removed")
            << QByteArray(
                   "user_pref(\"browser.startup.homepage\", \"a\");\nuser_pref(\"x\", 1);\n"
                   "user_pref(\"browser.startup.homepage\", \"b\");\r\n")
            << home + "\nuser_pref(\"x\", 1);\n" + page + "\n";
        QTest::newRow("commented out statements kept")
            << QByteArray(
                   "// user_pref(\"browser.startup.page\", 3);\n/* user_pref("
                   "\"browser.startup.homepage\", \"c\"); */\n")
            << "// user_pref(\"browser.startup.page\", 3);\n/* user_pref("
               "\"browser.startup.homepage\", \"c\"); */\n" +
                   home + "\n" + page + "\n";
        QTest::newRow("defaults and broken lines kept")
            << QByteArray(
                   "pref(\"browser.startup.page\", 3);\nuser_pref(\"broken\nuser_pref(\"b\", "
                   "tru);\n")
            << "pref(\"browser.startup.page\", 3);\nuser_pref(\"broken\nuser_pref(\"b\", tru);\n" +
                   home + "\n" + page + "\n";
    }
    void userJsEdits() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            writeUserJs(before);
        FirefoxPrefs prefs(firefox());
        QCOMPARE(prefs.setHomePage("https://mine.example/"), StoreOutcome::Changed);
        QCOMPARE(userJs(), after);
        const QStringList formfill{"browser.formfill.enable set to false in user.js"};
        QCOMPARE(listed(prefs.listFormSuggestionsOff()), formfill);
        QCOMPARE(userJs(), after);
        QCOMPARE(prefs.turnOffFormSuggestions(), StoreOutcome::Changed);
        QCOMPARE(userJs(), after + "user_pref(\"browser.formfill.enable\", false);\n");
        QCOMPARE(listed(prefs.listFormSuggestionsOff()), QStringList());
    }

    // A user.js that ends inside a comment would hide the statement added after it, from
    // Firefox too: it is left as it is, not said to be set.
    void userJsWithAnOpenCommentLeftAlone() {
        const QByteArray before = "user_pref(\"a\", 1);\n/* not closed\n";
        writeUserJs(before);
        FirefoxPrefs prefs(firefox());
        QCOMPARE(prefs.listFormSuggestionsOff().outcome, StoreOutcome::UnknownSchema);
        QCOMPARE(prefs.turnOffFormSuggestions(), StoreOutcome::UnknownSchema);
        QCOMPARE(prefs.setHomePage("https://mine.example/"), StoreOutcome::UnknownSchema);
        QCOMPARE(userJs(), before);
    }

    void firefoxHomePageRead_data() {
        QTest::addColumn<QByteArray>("userJs");
        QTest::addColumn<QByteArray>("prefsJs");
        QTest::addColumn<QVariant>("page");
        const QByteArray a = "user_pref(\"browser.startup.homepage\", \"https://a.example/\");\n";
        const QByteArray b = "user_pref(\"browser.startup.homepage\", \"https://b.example/|c\");\n";
        QTest::newRow("user.js over prefs.js") << a << b << QVariant("https://a.example/");
        QTest::newRow("prefs.js alone") << QByteArray() << b << QVariant("https://b.example/|c");
        QTest::newRow("the last statement wins")
            << QByteArray(b + a) << QByteArray() << QVariant("https://a.example/");
        QTest::newRow("escapes")
            << QByteArray(
                   "user_pref(\"browser.startup.homepage\", \"a\\\"b\\\\c\\x41\\u00fc\\n\");")
            << QByteArray() << QVariant(QString::fromUtf8("a\"b\\cA\xC3\xBC\n"));
        QTest::newRow("none") << QByteArray("user_pref(\"browser.startup.page\", 3);\n")
                              << QByteArray() << QVariant();
    }
    void firefoxHomePageRead() {
        QFETCH(QByteArray, userJs);
        QFETCH(QByteArray, prefsJs);
        QFETCH(QVariant, page);
        writeUserJs(userJs);
        m_world->writeFile("home/.mozilla/firefox/a1.default/prefs.js", prefsJs);
        const std::optional<QString> read = FirefoxPrefs(firefox()).homePage();
        QCOMPARE(read.has_value(), page.isValid());
        if (read)
            QCOMPARE(*read, page.toString());
    }

    void userJsLinkIsNotFollowed() {
        m_world->writeFile("elsewhere/user.js", "user_pref(\"a\", 1);\n");
        const QString file = firefox() + "/user.js";
        QVERIFY(QFile::link(m_world->path("elsewhere/user.js"), file));
        FirefoxPrefs prefs(firefox());
        QCOMPARE(prefs.listFormSuggestionsOff().outcome, StoreOutcome::Link);
        QString error;
        QCOMPARE(prefs.setHomePage("https://mine.example/", &error), StoreOutcome::Link);
        QVERIFY(error.contains("symbolic link"));
        QVERIFY(QFileInfo(file).isSymLink());
        QCOMPARE(m_world->readFile("elsewhere/user.js"), QByteArray("user_pref(\"a\", 1);\n"));
    }
};

QTEST_GUILESS_MAIN(TestBrowserSettings)
#include "tst_browsersettings.moc"
