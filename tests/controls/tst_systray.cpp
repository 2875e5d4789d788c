#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "controls/PropertyBag.h"
#include "controls/cSysTray.h"

Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

namespace {

// Records what the tray is asked to do, in a log that outlives it.
class RecordingTray : public TrayArea {
  public:
    explicit RecordingTray(QStringList& log) : m_log(log) {}
    void addIcon(const QIcon& icon, const QString& tip) override {
        m_log << QStringLiteral("add %1 \"%2\"").arg(describe(icon), tip);
    }
    void modifyIcon(const QIcon& icon) override { m_log << "modify " + describe(icon); }
    void modifyTip(const QString& tip) override {
        m_log << QStringLiteral("modify tip \"%1\"").arg(tip);
    }
    void deleteIcon() override { m_log << QStringLiteral("delete"); }

    static QString describe(const QIcon& icon) {
        return icon.isNull() ? QStringLiteral("no icon") : QStringLiteral("icon");
    }

  private:
    QStringList& m_log;
};

// A tray with a recording area; events land in a readable list.
struct Tray {
    Tray() : tray(nullptr, makeArea()) {
        QObject::connect(&tray, &cSysTray::MouseDown, [this](qint16 b, qint32 id) {
            events << QStringLiteral("MouseDown(%1, %2)").arg(b).arg(id);
        });
        QObject::connect(&tray, &cSysTray::MouseUp, [this](qint16 b, qint32 id) {
            events << QStringLiteral("MouseUp(%1, %2)").arg(b).arg(id);
        });
        QObject::connect(&tray, &cSysTray::MouseDblClick, [this](qint16 b, qint32 id) {
            events << QStringLiteral("MouseDblClick(%1, %2)").arg(b).arg(id);
        });
        QObject::connect(&tray, &cSysTray::MouseMove,
                         [this](qint32 id) { events << QStringLiteral("MouseMove(%1)").arg(id); });
    }
    std::unique_ptr<TrayArea> makeArea() {
        auto made = std::make_unique<RecordingTray>(log);
        area = made.get();
        return made;
    }
    void activate(QSystemTrayIcon::ActivationReason reason) { emit area->activated(reason); }

    QStringList log;
    QStringList events;
    TrayArea* area = nullptr;
    cSysTray tray;
};

QIcon plainIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    return QIcon(pixmap);
}

}  // namespace

class TestSysTray : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void startsOutOfTheTray() {
        Tray t;
        QVERIFY(!t.tray.InTray());
        QCOMPARE(t.tray.TrayTip(), QStringLiteral("Telnet Server"));
        QVERIFY(t.log.isEmpty());
    }

    void addsOnceWithWhatWasSetBefore() {
        Tray t;
        t.tray.setTrayTip(QStringLiteral("Dorvane is running."));
        t.tray.setTrayIcon(plainIcon());
        QVERIFY(t.log.isEmpty());
        t.tray.setInTray(true);
        t.tray.setInTray(true);
        QCOMPARE(t.log, QStringList({"add icon \"Dorvane is running.\""}));
        QVERIFY(t.tray.InTray());
    }

    void changesShowAtOnceWhileInTheTray() {
        Tray t;
        t.tray.setInTray(true);
        t.tray.setTrayTip(QStringLiteral("Dorvane is running."));
        t.tray.setTrayIcon(plainIcon());
        QCOMPARE(t.log.mid(1), QStringList({"modify tip \"Dorvane is running.\"", "modify icon"}));
    }

    void removedOnceAndOnDestruction() {
        QStringList log;
        {
            cSysTray tray(nullptr, std::make_unique<RecordingTray>(log));
            tray.setInTray(false);
            QVERIFY(log.isEmpty());
            tray.setInTray(true);
            tray.setInTray(false);
            tray.setInTray(false);
            QCOMPARE(log.size(), 2);
            QCOMPARE(log.last(), QStringLiteral("delete"));
            tray.setInTray(true);
        }
        QCOMPARE(log.size(), 4);
        QCOMPARE(log.last(), QStringLiteral("delete"));
    }

    void tipCut_data() {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("shown");
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the BMP
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("63 characters") << QString(63, 'a') << QString(63, 'a');
        QTest::newRow("64 characters") << QString(64, 'b') << QString(63, 'b');
        QTest::newRow("200 characters") << QString(199, 'c') + 'd' << QString(63, 'c');
        QTest::newRow("pair as 63rd character")
            << QString(62, 'e') + smile + "f" << QString(62, 'e') + smile;
        QTest::newRow("pair as 64th character") << QString(63, 'g') + smile << QString(63, 'g');
        QTest::newRow("accented") << QString(70, QChar(0xE9)) << QString(63, QChar(0xE9));
    }
    void tipCut() {
        QFETCH(QString, tip);
        QFETCH(QString, shown);
        QCOMPARE(cSysTray::shownTip(tip), shown);
        Tray t;
        t.tray.setTrayTip(tip);
        t.tray.setInTray(true);
        QCOMPARE(t.log, QStringList({QStringLiteral("add %1 \"%2\"")
                                         .arg(RecordingTray::describe(t.tray.TrayIcon()), shown)}));
        QCOMPARE(t.tray.TrayTip(), tip);
        t.tray.setTrayTip(tip + "x");
        QCOMPARE(t.log.last(),
                 QStringLiteral("modify tip \"%1\"").arg(cSysTray::shownTip(tip + "x")));
    }

    void onlyAnIconCounts_data() {
        QTest::addColumn<QVariant>("picture");
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::green);
        QTest::newRow("bitmap") << QVariant(pixmap);
        QTest::newRow("image") << QVariant(pixmap.toImage());
        QTest::newRow("monochrome bitmap") << QVariant(QBitmap(16, 16));
        QTest::newRow("empty icon") << QVariant(QIcon());
        QTest::newRow("nothing") << QVariant();
    }
    void onlyAnIconCounts() {
        QFETCH(QVariant, picture);
        Tray t;
        const QIcon icon = plainIcon();
        t.tray.setTrayIcon(icon);
        t.tray.setInTray(true);
        QSignalSpy changed(&t.tray, &cSysTray::PropertyChanged);
        t.tray.setTrayIcon(picture);
        QCOMPARE(t.tray.TrayIcon().cacheKey(), icon.cacheKey());
        QCOMPARE(t.log.size(), 1);
        QCOMPARE(changed.count(), 0);
    }

    void activations_data() {
        using R = QSystemTrayIcon::ActivationReason;
        QTest::addColumn<QList<R>>("reasons");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("left click")
            << QList<R>{R::Trigger} << QStringList{"MouseDown(1, 0)", "MouseUp(1, 0)"};
        QTest::newRow("right click")
            << QList<R>{R::Context} << QStringList{"MouseDown(2, 0)", "MouseUp(2, 0)"};
        QTest::newRow("double click") << QList<R>{R::Trigger, R::DoubleClick}
                                      << QStringList{"MouseDown(1, 0)", "MouseUp(1, 0)",
                                                     "MouseDblClick(1, 0)", "MouseUp(1, 0)"};
        QTest::newRow("middle click") << QList<R>{R::MiddleClick} << QStringList{};
        QTest::newRow("unknown") << QList<R>{R::Unknown} << QStringList{};
    }
    void activations() {
        QFETCH(QList<QSystemTrayIcon::ActivationReason>, reasons);
        QFETCH(QStringList, events);
        Tray t;
        t.tray.setInTray(true);
        for (const auto reason : reasons) {
            t.activate(reason);
        }
        QCOMPARE(t.events, events);
    }

    void aHandlerMayEndTheTray() {
        QStringList log;
        auto recording = std::make_unique<RecordingTray>(log);
        TrayArea* area = recording.get();
        auto* tray = new cSysTray(nullptr, std::move(recording));
        tray->setInTray(true);
        int ups = 0;
        QObject::connect(tray, &cSysTray::MouseDown, [tray] { delete tray; });
        QObject::connect(tray, &cSysTray::MouseUp, [&ups] { ++ups; });
        emit area->activated(QSystemTrayIcon::Context);
        QCOMPARE(ups, 0);
        QCOMPARE(log.last(), QStringLiteral("delete"));
    }

    void savedDesign() {
        Tray t;
        PropertyBag untouched;
        t.tray.WriteProperties(untouched);
        QVERIFY(untouched.isEmpty());

        PropertyBag bag;
        bag.WriteProperty("TrayTip", QStringLiteral("Dorvane is running."));
        bag.WriteProperty("InTray", true, false);
        Tray loaded;
        loaded.tray.ReadProperties(bag);
        QVERIFY(loaded.tray.InTray());
        QCOMPARE(loaded.log.size(), 1);
        QVERIFY(loaded.log.first().endsWith("\"Dorvane is running.\""));

        PropertyBag saved;
        loaded.tray.WriteProperties(saved);
        QStringList names = saved.names();
        names.sort();
        QCOMPARE(names, QStringList({"InTray", "TrayTip"}));
    }

    // Without a tray on the desktop (the offscreen platform has none) nothing fails.
    void theDesktopsTrayMayBeMissing() {
        cSysTray tray;
        tray.setTrayIcon(plainIcon());
        tray.setTrayTip(QStringLiteral("Dorvane is running."));
        tray.setInTray(true);
        QVERIFY(tray.InTray());
        tray.setTrayIcon(plainIcon());
        tray.setInTray(false);
        QVERIFY(!tray.InTray());
    }
};

QTEST_MAIN(TestSysTray)
#include "tst_systray.moc"
