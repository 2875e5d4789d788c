#include <QListWidget>
#include <QTest>

#include "WindowFixture.h"

namespace {

constexpr quint32 kCookie = kNormalCacheEntry | kCookieCacheEntry;

}  // namespace

// The keep-cookies list of the real window: when it is filled, and what the clean run does.
class TestKeepCookiesWindow : public QObject {
    Q_OBJECT

    QStringList rows(WindowFixture& fixture) {
        auto* list = fixture.find<QListWidget>("lstKeepCookies");
        QStringList result;
        for (int row = 0; row < list->count(); ++row)
            result << list->item(row)->text();
        return result;
    }

  private Q_SLOTS:
    void surfingFilesListsTheCookiesOnlyTheFirstTime() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        fixture.urlCache.stored = {{"Cookie:me@a.example/", kCookie}};
        MainWindow& window = fixture.start();
        QVERIFY(rows(fixture).isEmpty());
        window.showGroup(SideBarGroup::Configuration);
        fixture.click("OBarButtons(6)");
        QCOMPARE(window.frontPanel(), WindowPanel::Browser);
        QCOMPARE(rows(fixture), QStringList{"Cookie:me@a.example/"});
        fixture.urlCache.stored.append({"Cookie:me@b.example/", kCookie});
        fixture.click("OBarButtons(6)");
        QCOMPARE(rows(fixture), QStringList{"Cookie:me@a.example/"});
    }

    void firstRunSparesCookiesTheNextDeletesTheUnticked() {
        WindowFixture fixture;
        fixture.writePmIni(kBrowserCategoriesPmIni);
        fixture.urlCache.stored = {{"https://a.example/", kNormalCacheEntry},
                                   {"Cookie:me@a.example/", kCookie},
                                   {"Cookie:me@b.example/", kCookie}};
        MainWindow& window = fixture.start();
        fixture.dialogs.answerQuestion(true);
        window.CleanNow();
        QCOMPARE(fixture.urlCache.deleted, QStringList{"https://a.example/"});
        QCOMPARE(rows(fixture), QStringList({"Cookie:me@a.example/", "Cookie:me@b.example/"}));

        fixture.find<QListWidget>("lstKeepCookies")->item(1)->setCheckState(Qt::Checked);
        fixture.dialogs.answerQuestion(true);
        window.CleanNow();
        QCOMPARE(fixture.urlCache.deleted,
                 QStringList({"https://a.example/", "Cookie:me@a.example/"}));
        QCOMPARE(rows(fixture), QStringList{"Cookie:me@b.example/"});
        QCOMPARE(fixture.find<QListWidget>("lstKeepCookies")->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(fixture.label("lblNumberOfFilesDeleted"), "2");
    }
};

QTEST_MAIN(TestKeepCookiesWindow)
#include "tst_keepcookieswindow.moc"
