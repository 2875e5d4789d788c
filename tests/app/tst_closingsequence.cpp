#include <QTimer>
#include <QtTest>

#include "app/ClosingSequence.h"
#include "fs/WorkStop.h"

// The order of the closing steps, with and without long work running.
class TestClosingSequence : public QObject {
    Q_OBJECT
  private:
    QStringList m_steps;

    ClosingSequence::Steps recordingSteps() {
        auto step = [this](const char* name) { return [this, name] { m_steps << name; }; };
        return {step("commands"), step("tray"),  step("save"),
                step("tracking"), step("shell"), step("quit")};
    }

  private Q_SLOTS:
    void init() { m_steps.clear(); }

    void withoutWorkEverythingAtOnce() {
        WorkStop stop;
        ClosingSequence closing(stop, recordingSteps());
        closing.begin();
        QVERIFY(stop.isRequested());
        QVERIFY(closing.isDone());
        QCOMPARE(m_steps, QStringList({"commands", "tray", "save", "tracking", "shell", "quit"}));
        closing.begin();
        QCOMPARE(m_steps.size(), 6);
    }

    // Begun while long work lets events through: the settings are saved and the program ends
    // only once the work has stopped and returned.
    void duringWorkTheRestWaitsForIt() {
        WorkStop stop;
        ClosingSequence closing(stop, recordingSteps());
        QTimer::singleShot(0, &stop, [&] { closing.begin(); });
        while (!stop.isRequested())
            stop.letEventsThrough();
        stop.letEventsThrough();  // the rest of the file under way
        QCOMPARE(m_steps, QStringList({"commands", "tray"}));
        QVERIFY(closing.isUnderway() && !closing.isDone());
        QTRY_VERIFY(closing.isDone());
        QCOMPARE(m_steps, QStringList({"commands", "tray", "save", "tracking", "shell", "quit"}));
    }
};

QTEST_GUILESS_MAIN(TestClosingSequence)
#include "tst_closingsequence.moc"
