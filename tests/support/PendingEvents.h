#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

// Lets everything the event loop already holds have its turn: posted events, and timers due by
// now, zero timers included. Those have all run once a zero timer started after them has fired.
// A check that something did not happen comes after this, not after a guessed pause.
inline bool letPendingEventsRun(int timeoutMs = 5000) {
    QObject context;
    bool reached = false;
    QTimer::singleShot(0, &context, [&] { reached = true; });
    return QTest::qWaitFor([&] { return reached; }, timeoutMs);
}
