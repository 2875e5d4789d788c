#include <QDir>
#include <QtTest>

#include "BrowserProfileFixtures.h"
#include "TestWorld.h"
#include "browser/BrowserTraces.h"
#include "browser/LeftAloneStores.h"
#include "cleaning/BrowserTracePreview.h"
#include "platform/SqliteDatabase.h"

using Step = CleanCategories::Step;

Q_DECLARE_METATYPE(Step)

namespace {

// Each item as "<what> | <reason>", left alone ones marked so.
QStringList itemLines(const CategoryListing& listing) {
    QStringList lines;
    for (const PreviewItem& item : listing.items)
        lines << (item.state == PreviewItem::State::LeftAlone ? "keep " : "delete ") + item.what +
                     (item.reason.isEmpty() ? QString() : " | " + item.reason);
    return lines;
}

}  // namespace

// How the browsers' stores are named in the preview; what they hold is the store tests' (real
// browsers fill them there), here they are only as far as the naming needs.
class TestBrowserTracePreview : public QObject {
    Q_OBJECT

  private slots:
    // The same entry in two profiles makes two items, each after its profile folder: one in the
    // home folder as ~/..., another by its full path.
    void itemsNameTheirProfile() {
        TestWorld world;
        const BrowserProfile inHome = BrowserProfileFixtures::firefox(world);
        BrowserProfile elsewhere = inHome;
        elsewhere.folder = elsewhere.lockFolder = world.path("elsewhere/profile");
        world.writeFile("elsewhere/profile/times.json", "{}");
        const BrowserTraces traces([&] { return QList<BrowserProfile>{inHome, elsewhere}; });

        BrowserTracePreview preview(traces, Step::AutoComplete, world.path("home"));
        const QString setting = ": browser.formfill.enable set to false in user.js";
        QCOMPARE(itemLines(preview.list()),
                 (QStringList{"delete ~/.mozilla/firefox/a1b2.default" + setting,
                              "delete " + elsewhere.folder + setting}));
    }

    void aStoreLeftAloneIsOneItem_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");  // "sql:" and SQL, or the file's bytes
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("items");
        const QString folder = "config/chromium/Default";
        QTest::newRow("typed addresses of a running browser")
            << Step::TypedUrls << "History" << QByteArray("sql:CREATE TABLE meta(key)") << true
            << QStringList{"keep %1: the typed addresses | its browser is running"};
        QTest::newRow("settings of a running browser")
            << Step::AutoComplete << "Preferences" << QByteArray("{}") << true
            << QStringList{"keep %1: the form suggestion setting | its browser is running"};
        QTest::newRow("history that is no database")
            << Step::VisitedHistory << "History" << QByteArray("not SQLite") << false
            << QStringList{"keep %1: the history | it is damaged: SQLite's integrity check fails"};
        QTest::newRow("form entries of another layout")
            << Step::AutoComplete << "Web Data" << QByteArray("sql:CREATE TABLE logins(x)") << false
            << QStringList{"delete %1: autofill.profile_enabled set to false in Preferences",
                           "delete %1: autofill.credit_card_enabled set to false in Preferences",
                           "delete %1: autofill.enabled set to false in Preferences",
                           "keep %1: the saved form entries | it is kept in a form Dorvane does "
                           "not know"};
    }

    // A store the clean would leave as it is makes one item, left alone, with why.
    void aStoreLeftAloneIsOneItem() {
        QFETCH(Step, step);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, running);
        QFETCH(QStringList, items);
        TestWorld world;
        const BrowserProfile profile = BrowserProfileFixtures::chromium(world);
        const QString path = profile.folder + '/' + file;
        if (content.startsWith("sql:")) {
            SqliteDatabase database;
            QVERIFY(database.open(path));
            QVERIFY(database.execute(content.mid(4).constData()));
        } else {
            world.writeFile("config/chromium/Default/" + file, content);
        }
        if (running)
            QVERIFY(BrowserProfileFixtures::lockChromium(profile));
        const BrowserTraces traces([&] { return QList<BrowserProfile>{profile}; });

        BrowserTracePreview preview(traces, step, world.path("home"));
        for (QString& item : items)
            item = item.arg(profile.folder);
        QCOMPARE(itemLines(preview.list()), items);
    }

    // A Local State that is a link hides no profile: the one found without it is listed and
    // cleaned, and the link is named once in the clean's outcome and in each listing.
    void aRecordNotReadIsNamed() {
        TestWorld world;
        const BrowserProfile profile = BrowserProfileFixtures::chromium(world);
        const QString localState = world.path("config/chromium/Local State");
        QVERIFY(QFile::rename(localState, world.path("Local State")));
        QVERIFY(QFile::link(world.path("Local State"), localState));
        const BrowserTraces traces = BrowserTraces::ofUser(world.environment());
        const QString keep = "keep " + world.path("config/chromium") +
                             ": the profile list \"Local State\" | it is a symbolic link, which "
                             "Dorvane does not follow";
        const QString setting =
            "delete " + profile.folder + ": autofill.%1 set to false in Preferences";
        for (const Step step : {Step::TypedUrls, Step::VisitedHistory, Step::AutoComplete}) {
            QStringList expected{keep};
            if (step == Step::AutoComplete)
                expected =
                    QStringList{setting.arg("profile_enabled"), setting.arg("credit_card_enabled"),
                                setting.arg("enabled"), keep};
            QCOMPARE(itemLines(BrowserTracePreview(traces, step, world.path("home")).list()),
                     expected);
        }

        LeftAloneStores leftAlone;
        QCOMPARE(traces.removeTyped(leftAlone).leftAlone, 1);
        QCOMPARE(traces.removeVisited(leftAlone).leftAlone, 0);
        QCOMPARE(traces.removeFormData(leftAlone).leftAlone, 0);
        QCOMPARE(leftAlone.report(),
                 "Left as they were in the browsers:\r\nThe profile list "
                 "\"Local State\" of " +
                     world.path("config/chromium") +
                     ": it is a symbolic link, which Dorvane does not follow");
        QVERIFY(
            world.readFile("config/chromium/Default/Preferences").contains("\"enabled\":false"));
    }
};

QTEST_GUILESS_MAIN(TestBrowserTracePreview)
#include "tst_browsertracepreview.moc"
