#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "binding/HomePagePanel.h"
#include "registry/SqliteRegistryStore.h"
#include "window/LabelButton.h"
#include "window/MainWindowUi.h"

using namespace Registry;

namespace {

const QString kMain = "Software\\Microsoft\\Internet Explorer\\Main";

}  // namespace

// The panel's controls in the window's own widget tree, driven as a user would.
class TestHomePagePanel : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<SqliteRegistryStore> m_store;
    std::unique_ptr<QWidget> m_window;
    ScriptedDialogs m_dialogs;
    FakeHomePageWrites m_browserWrites;

    template <typename T>
    T* find(const QString& name) {
        T* found = m_window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    void setStartPage(const QString& page) {
        Handle key = 0;
        QCOMPARE(m_store->createKey(HKEY_CURRENT_USER, kMain, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        QCOMPARE(m_store->setValue(key, "Start Page", REG_SZ, textData(page)), ERROR_SUCCESS);
        m_store->closeKey(key);
    }
    QByteArray startPageData() {
        Handle key = 0;
        if (m_store->openKey(HKEY_CURRENT_USER, kMain, KEY_READ, &key) != ERROR_SUCCESS)
            return QByteArray();
        RegistryValue value;
        m_store->queryValue(key, "Start Page", AnyRoom, &value);
        m_store->closeKey(key);
        return value.data;
    }

  private Q_SLOTS:
    void init() {
        m_world = std::make_unique<TestWorld>();
        m_store = std::make_unique<SqliteRegistryStore>(m_world->programFile("registry.db"));
        QVERIFY(m_store->isOpen());
        m_window = std::make_unique<QWidget>();
        MainWindowUi::setup(m_window.get());
        m_dialogs = ScriptedDialogs();
    }
    void cleanup() {
        m_window.reset();
        m_store.reset();
        m_world.reset();
    }

    void timerRunsEveryMinuteFromTheStart() {
        HomePagePanel panel(*m_window, m_world->paths(), *m_store, m_dialogs, m_browserWrites);
        auto* timer = find<QTimer>("TimerSetIEHomePage");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 60000);
    }

    void useBlankThenSaveIsEnforcedByTheTimer() {
        setStartPage("https://start.example/");
        HomePagePanel panel(*m_window, m_world->paths(), *m_store, m_dialogs, m_browserWrites);
        panel.refresh();
        auto* address = find<QLineEdit>("txtHomeURL");
        QCOMPARE(address->text(), QString("https://start.example/"));

        find<LabelButton>("lblUseBlank")->click();
        QCOMPARE(address->text(), QString("about:blank"));
        find<LabelButton>("lblSave")->click();
        QCOMPARE(m_dialogs.texts(), QStringList{"Home Page URL Has been Set"});
        QCOMPARE(m_world->readFile("program/HomePage.txt"), QByteArray("about:blank"));

        setStartPage("https://hijack.example/");
        QVERIFY(QMetaObject::invokeMethod(find<QTimer>("TimerSetIEHomePage"), "timeout"));
        QCOMPARE(startPageData(), textData("about:blank"));
    }

    void saveWithEmptyBoxFocusesIt() {
        HomePagePanel panel(*m_window, m_world->paths(), *m_store, m_dialogs, m_browserWrites);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto* address = find<QLineEdit>("txtHomeURL");
        address->clear();
        find<LabelButton>("lblSave")->click();
        QCOMPARE(m_dialogs.texts(), QStringList{"Please specify Home Page URL"});
        QVERIFY(address->hasFocus());
    }
};

QTEST_MAIN(TestHomePagePanel)
#include "tst_homepagepanel.moc"
