#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <climits>

#include "BrowserStoreFixtures.h"
#include "DrivenChromium.h"
#include "Fakes.h"
#include "HeadlessBrowser.h"
#include "LoopbackSite.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "browser/ChromiumHistory.h"
#include "browser/LeftAloneStores.h"
#include "cleaning/CleanRun.h"
#include "cleaning/FolderCleaners.h"
#include "cleaning/RegistryCleaners.h"
#include "fs/WorkStop.h"
#include "platform/SqliteDatabase.h"
#include "registry/DesktopKeyProviders.h"
#include "registry/ProviderRegistryStore.h"
#include "registry/SqliteRegistryStore.h"
#include "settings/Options.h"

namespace {

qint64 count(const QString& database, const char* sql) {
    SqliteDatabase db;
    if (!db.openExisting(database, SqliteDatabase::Access::ReadOnly))
        return -1;
    SqliteStatement statement(db.handle(), sql);
    return statement.next() ? statement.integer(0) : -1;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The three browser boxes of a clean run, on a Chromium profile a real browser filled: typed
// addresses, a visit, a form sent.
class TestBrowserClean : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        if (HeadlessBrowser::program(HeadlessBrowser::Kind::Chromium).isEmpty())
            QSKIP("Debian's chromium is not installed: these tests need the real browser's stores");
        QVERIFY(m_site.isListening());
        BrowserStoreFixtures::serveFormSite(m_site);
        DrivenChromium browser(m_fixtures.path("chromium"));
        QVERIFY(browser.start());
        QVERIFY(BrowserStoreFixtures::sendForm(browser, m_site));
        QVERIFY(browser.close());
    }

    void init() {
        m_world = std::make_unique<TestWorld>();
        const QString from = m_fixtures.path("chromium");
        QVERIFY(QDir().mkpath(profile()));
        QVERIFY(QFile::copy(from + "/Local State", m_world->path("config/chromium/Local State")));
        for (const QString& name : QDir(from + "/Default").entryList(QDir::Files))
            QVERIFY(QFile::copy(from + "/Default/" + name, profile() + '/' + name));
        m_store = std::make_unique<SqliteRegistryStore>(m_world->programFile("registry.db"));
        m_providers = std::make_unique<DesktopKeyProviders>(m_world->paths(), m_leftAlone);
        m_registry = std::make_unique<ProviderRegistryStore>(*m_store, m_providers->all());
    }

    void theTypedAddressKeyListsWhatWasTyped() {
        QStringList names;
        for (KeyProvider* provider : m_providers->all()) {
            if (provider->key().path.endsWith("\\TypedURLs")) {
                const QList<ProvidedValue> values = provider->values().value();
                for (const ProvidedValue& value : values)
                    names << value.name;
            }
        }
        QCOMPARE(names, QStringList{url("/typed")});
    }

    void cleanRunRemovesTheBrowsersTraces() {
        RecordingStatus status = cleanWithBrowserBoxes();
        QCOMPARE(status.lines, (QStringList{"Cleaned the Auto Complete List of files    ",
                                            "Cleaned the Typed URLs of Internet Explorer"}));
        // One profile's history cleaned counts once.
        QCOMPARE(status.deleted, 1);
        QVERIFY(m_leftAlone.isEmpty());
        QCOMPARE(ChromiumHistory(profile()).typedAddresses(), QStringList());
        QCOMPARE(count(profile() + "/History", "SELECT count(*) FROM visits"), 0);
        QCOMPARE(count(profile() + "/Web Data", "SELECT count(*) FROM autofill"), 0);
        QVERIFY(readAll(profile() + "/Preferences").contains("\"profile_enabled\":false"));
    }

    void aRunningBrowserIsLeftAloneAndNamed() {
        char host[HOST_NAME_MAX + 1] = {};
        QCOMPARE(::gethostname(host, sizeof(host) - 1), 0);
        const QString lock = QString::fromLocal8Bit(host) + '-' + QString::number(::getpid());
        QVERIFY(QFile::link(lock, m_world->path("config/chromium/SingletonLock")));
        const QByteArray history = readAll(profile() + "/History");

        cleanWithBrowserBoxes();
        QCOMPARE(readAll(profile() + "/History"), history);
        QCOMPARE(m_leftAlone.entries().size(), 4);
        const QString report = m_leftAlone.report();
        QVERIFY(report.startsWith("Left as they were in the browsers:\r\n"));
        QVERIFY(report.contains("The history of " + profile() +
                                ": the browser has it open; close the browser and clean again"));
    }

  private:
    QString url(const QString& path) const { return m_site.url("127.0.0.1", path); }
    QString profile() const { return m_world->path("config/chromium/Default"); }

    RecordingStatus cleanWithBrowserBoxes() {
        QuietWindow window;
        Options options;
        RecordingStatus status;
        ScriptedDialogs dialogs;
        FakeRestart restart;
        FakeClock clock;
        WorkStop stop;
        FakeClipboard clipboard;
        CleanRun run(window, options, status, dialogs, restart, clock, stop);
        run.reportLeftAloneStores(m_leftAlone);
        RegistryCleaners::plugInto(run, *m_registry, status, clipboard);
        FolderCleaners::plugInto(run, m_world->paths(), status, m_leftAlone);
        tickOnly(options, {Options::Box::IeTypedUrls, Options::Box::IeVisitedUrls,
                           Options::Box::IeAutoComplete});
        run.RunCleaners();
        return status;
    }

    LoopbackSite m_site;
    TestWorld m_fixtures;
    std::unique_ptr<TestWorld> m_world;
    LeftAloneStores m_leftAlone;
    std::unique_ptr<SqliteRegistryStore> m_store;
    std::unique_ptr<DesktopKeyProviders> m_providers;
    std::unique_ptr<ProviderRegistryStore> m_registry;
};

QTEST_GUILESS_MAIN(TestBrowserClean)
#include "tst_browserclean.moc"
