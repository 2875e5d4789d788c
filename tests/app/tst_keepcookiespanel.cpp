#include <QListWidget>
#include <QTest>
#include <memory>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "binding/KeepCookiesPanel.h"
#include "browser/UrlCache.h"
#include "cleaning/CleanRun.h"
#include "cleaning/CleanRunWindow.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "window/LabelButton.h"
#include "window/MainWindowUi.h"

namespace {

class PanelWindow : public CleanRunWindow {
  public:
    explicit PanelWindow(KeepCookiesPanel& panel) : m_panel(panel) {}
    void setWindowEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void showCleanStatusPanel() override {}
    void refillKeepCookies() override { m_panel.refill(); }
    void saveSettings() override {}

  private:
    KeepCookiesPanel& m_panel;
};

constexpr quint32 kCookie = kNormalCacheEntry | kCookieCacheEntry;

}  // namespace

// The keep-cookies controls in the window's own widget tree, driven as a user would.
class TestKeepCookiesPanel : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QWidget> m_window;
    FakeUrlCache m_cache;
    RecordingStatus m_status;
    WorkStop m_stop;
    QList<WindowPanel> m_shown;

    template <typename T>
    T* find(const QString& name) {
        T* found = m_window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    std::unique_ptr<KeepCookiesPanel> makePanel() {
        return std::make_unique<KeepCookiesPanel>(
            *m_window, m_cache, m_status, [this](WindowPanel panel) { m_shown << panel; }, m_stop);
    }
    QListWidget* cookies() { return find<QListWidget>("lstKeepCookies"); }
    QStringList rows(QListWidget* list) {
        QStringList result;
        for (int row = 0; row < list->count(); ++row)
            result << list->item(row)->text();
        return result;
    }
    QList<Qt::CheckState> checks() {
        QList<Qt::CheckState> result;
        for (int row = 0; row < cookies()->count(); ++row)
            result << cookies()->item(row)->checkState();
        return result;
    }

  private Q_SLOTS:
    void init() {
        m_window = std::make_unique<QWidget>();
        MainWindowUi::setup(m_window.get());
        m_cache = FakeUrlCache();
        m_cache.stored = {{"https://a.example/", kNormalCacheEntry},
                          {"Cookie:me@a.example/", kCookie},
                          {"Cookie:me@b.example/", kCookie}};
        m_status = RecordingStatus();
        m_shown.clear();
    }
    void cleanup() { m_window.reset(); }

    void keepCookiesLabelShowsThePanelAndFillsTheListOnce() {
        auto panel = makePanel();
        find<LabelButton>("lblKeepCookies")->click();
        QCOMPARE(m_shown, QList<WindowPanel>{WindowPanel::KeepCookies});
        QCOMPARE(rows(cookies()), QStringList({"Cookie:me@a.example/", "Cookie:me@b.example/"}));
        QCOMPARE(checks(), QList<Qt::CheckState>({Qt::Unchecked, Qt::Unchecked}));
        QVERIFY(cookies()->item(0)->flags() & Qt::ItemIsUserCheckable);

        // Not rebuilt while it holds lines: a tick survives the next visit.
        cookies()->item(1)->setCheckState(Qt::Checked);
        m_cache.stored.append({"Cookie:me@c.example/", kCookie});
        find<LabelButton>("lblKeepCookies")->click();
        panel->fillIfEmpty();
        QCOMPARE(rows(cookies()).size(), 2);
        QCOMPARE(checks(), QList<Qt::CheckState>({Qt::Unchecked, Qt::Checked}));
    }

    void selectAllTicksEveryLineAndKeepGoesBack() {
        auto panel = makePanel();
        panel->fillIfEmpty();
        find<LabelButton>("lblKeepCookiesSelectAll")->click();
        QCOMPARE(checks(), QList<Qt::CheckState>({Qt::Checked, Qt::Checked}));
        find<LabelButton>("lblKeepCookiesKeep")->click();
        QCOMPARE(m_shown, QList<WindowPanel>{WindowPanel::Browser});
        QCOMPARE(checks(), QList<Qt::CheckState>({Qt::Checked, Qt::Checked}));
        QVERIFY(m_cache.deleted.isEmpty());
    }

    void cleanRunSparesTickedCookiesAndLeavesTheListUnticked() {
        auto panel = makePanel();
        PanelWindow window(*panel);
        Options options;
        tickOnly(options, {Options::Box::IeCache, Options::Box::IeCookies});
        ScriptedDialogs dialogs;
        FakeRestart restart;
        FakeClock clock;
        WorkStop stop;
        CleanRun run(window, options, m_status, dialogs, restart, clock, stop);
        panel->plugInto(run);
        panel->fillIfEmpty();
        cookies()->item(0)->setCheckState(Qt::Checked);

        dialogs.answerQuestion(true);
        run.CleanNow();

        QCOMPARE(m_cache.deleted, QStringList({"https://a.example/", "Cookie:me@b.example/"}));
        auto* scratch = find<QListWidget>("List1");
        QVERIFY(scratch->isHidden());
        // The cookies step listed every entry left after the cache step; the list stays as it was.
        QCOMPARE(rows(scratch), QStringList({"Cookie:me@a.example/", "Cookie:me@b.example/"}));
        QCOMPARE(rows(cookies()), QStringList{"Cookie:me@a.example/"});
        QCOMPARE(checks(), QList<Qt::CheckState>{Qt::Unchecked});
        QCOMPARE(m_status.deleted, 2);
    }
};

QTEST_MAIN(TestKeepCookiesPanel)
#include "tst_keepcookiespanel.moc"
