#include <QDir>
#include <QtTest>

#include "BrowserProfileFixtures.h"
#include "TestWorld.h"
#include "browser/BrowserTraces.h"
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
        QVERIFY(QDir().mkpath(elsewhere.folder));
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
};

QTEST_GUILESS_MAIN(TestBrowserTracePreview)
#include "tst_browsertracepreview.moc"
