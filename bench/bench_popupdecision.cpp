// How long a held new page waits for the blocker's decision: from the moment its attach
// message is taken in to the moment the command that lets it go or closes it is sent, through
// the whole chain (page, tracker, IEEvents, handler). A headless Chromium opens pop-ups from an
// about:blank page without a user gesture; each kind is measured over many pop-ups.
//
// Then, as the page feels it: how long window.open() takes in the opener (a held pop-up with
// opener access freezes it there until it is let go), with the blocker off, on while Dorvane is
// idle, and on while Dorvane shreds a file of 1 GiB the way "Delete Now" does. The same shred
// with its passes run in place (events let through between passes only) shows the cost of a
// window thread that is blocked for a whole pass. Under each of these runs stands Dorvane's own
// decision for the pop-ups opened meanwhile.
//
//   bench_popupdecision [pop-ups per kind, default 200] [seconds per idle run, default 20]
//
// Prints count, median, p90, p99 and the largest time per kind, in milliseconds. Needs
// Debian's chromium; its profile lives in a temporary folder. The 1 GiB file is written in
// DORVANE_BENCH_SHRED_DIR (default: the temporary folder), which must be on a disk.
#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "browser/ChromiumBrowserService.h"
#include "browser/ChromiumPages.h"
#include "browser/DevToolsClient.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "popup/IEEvents.h"
#include "shredding/FileShredder.h"
#include "shredding/PumpingShredObserver.h"

namespace {

constexpr int kWaitMs = 60000;

struct Bench {
    ChromiumBrowserService& browser;

    QJsonObject send(const QString& method, const QJsonObject& params = {},
                     const QString& session = {}) {
        QJsonObject answer;
        QEventLoop loop;
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        browser.client()->call(method, params, session,
                               [&](const QJsonObject& result, const QJsonObject& error) {
                                   answer = error.isEmpty() ? result : error;
                                   loop.quit();
                               });
        loop.exec();
        return answer;
    }

    QStringList pagesOpenedBy(const QString& openerId) {
        QStringList found;
        const QJsonArray targets =
            send(QStringLiteral("Target.getTargets")).value(QLatin1String("targetInfos")).toArray();
        for (const QJsonValue& target : targets) {
            const QJsonObject info = target.toObject();
            if (info.value(QLatin1String("openerId")).toString() == openerId)
                found << info.value(QLatin1String("targetId")).toString();
        }
        return found;
    }

    // Opens one pop-up and returns the decision time in nanoseconds, or -1.
    qint64 openOne(const QString& openerId, const QString& session, const QString& features) {
        qint64 decided = -1;
        QEventLoop loop;
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        const QMetaObject::Connection connection =
            QObject::connect(browser.pages(), &ChromiumPages::newPageDecided,
                             [&](const QString&, bool, qint64 nanoseconds) {
                                 decided = nanoseconds;
                                 loop.quit();
                             });
        browser.client()->call(
            QStringLiteral("Runtime.evaluate"),
            {{QStringLiteral("expression"),
              QStringLiteral("window.open('http://127.0.0.1:9/p', '_blank', '%1'); 1")
                  .arg(features)}},
            session);
        loop.exec();
        QObject::disconnect(connection);
        // The next pop-up starts from a browser with only the opener left.
        for (int round = 0; round < 500; ++round) {
            const QStringList left = pagesOpenedBy(openerId);
            if (left.isEmpty())
                break;
            for (const QString& page : left)
                send(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), page}});
        }
        return decided;
    }
};

// The page opens a pop-up every 20 to 40 ms and records how long each window.open() took.
const char* const kOpenLoop = R"js(
window.samples = []; window.stopped = false;
(async function () {
  while (!window.stopped) {
    const start = performance.now();
    const popup = window.open('http://127.0.0.1:9/p', '_blank');
    window.samples.push(performance.now() - start);
    if (popup) popup.close();
    await new Promise(function (done) { setTimeout(done, 20 + Math.random() * 20); });
  }
})(); 1
)js";

class QuietStatus : public StatusReport {
  public:
    void showCleanStatus(const QString&) override {}
    void countDeletedFile() override {}
};

// The window's observer as it was: events between passes only.
class BetweenPassesObserver : public ShredObserver {
  public:
    explicit BetweenPassesObserver(EventPump& pump) : m_pump(pump) {}
    void passDone(int, PassKind, bool) override { m_pump.maybe(); }

  private:
    EventPump& m_pump;
};

bool writeLargeFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1 << 20, 'x');
    for (qint64 written = 0; written < size; written += block.size()) {
        if (file.write(block) != block.size())
            return false;
    }
    return file.flush() && fsync(file.handle()) == 0;
}

void report(const char* kind, std::vector<qint64> times) {
    if (times.empty()) {
        std::printf("%-34s no pop-up decided\n", kind);
        return;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        const std::size_t index = std::min(times.size() - 1, std::size_t(share * times.size()));
        return times[index] / 1e6;
    };
    std::printf("%-34s n=%-4zu median=%7.3f ms  p90=%7.3f ms  p99=%7.3f ms  max=%7.3f ms\n", kind,
                times.size(), at(0.5), at(0.9), at(0.99), times.back() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        std::fprintf(stderr, "chromium is not installed\n");
        return 1;
    }
    QTemporaryDir profile;
    ChromiumInstallation installation{chromium, QStringLiteral("Chromium"), profile.path(), true};
    QStringList arguments{QStringLiteral("--headless=new"), QStringLiteral("--disable-gpu")};
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    ChromiumBrowserService browser(installation, arguments);
    IEEvents ie(browser);
    bool cancel = false;
    QObject::connect(&ie, &IEEvents::NewWindow,
                     [&](BrowserPageRef&, BrowserPageRef&, bool& Cancel) { Cancel = cancel; });
    ie.setEnabled(true);
    if (browser.start() != BrowserService::StartResult::Started) {
        std::fprintf(stderr, "chromium did not start\n");
        return 1;
    }
    Bench bench{browser};
    const QString openerId = bench
                                 .send(QStringLiteral("Target.createTarget"),
                                       {{QStringLiteral("url"), QStringLiteral("about:blank")}})
                                 .value(QLatin1String("targetId"))
                                 .toString();
    const QString session =
        bench
            .send(QStringLiteral("Target.attachToTarget"),
                  {{QStringLiteral("targetId"), openerId}, {QStringLiteral("flatten"), true}})
            .value(QLatin1String("sessionId"))
            .toString();
    // The tracker must know the opener before its pop-ups can be announced.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();

    struct Kind {
        const char* name;
        bool cancel;
        const char* features;
    };
    const Kind kinds[] = {{"allowed", false, ""},
                          {"blocked, without opener access", true, "noopener"},
                          {"blocked, with opener access", true, ""}};
    for (const Kind& kind : kinds) {
        cancel = kind.cancel;
        std::vector<qint64> times;
        for (int i = 0; i < count; ++i) {
            const qint64 time =
                bench.openOne(openerId, session, QString::fromLatin1(kind.features));
            if (time >= 0)
                times.push_back(time);
        }
        report(kind.name, times);
    }

    // As the page feels it.
    const int idleSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    cancel = false;
    const auto measure = [&](const char* name, const std::function<void()>& meanwhile) {
        // Dorvane's own part of each pop-up, from its attach message to the command that lets it
        // go, while the page opens them and Dorvane idles or shreds.
        std::vector<qint64> decisions;
        const QMetaObject::Connection decided = QObject::connect(
            browser.pages(), &ChromiumPages::newPageDecided,
            [&](const QString&, bool, qint64 nanoseconds) { decisions.push_back(nanoseconds); });
        bench.send(QStringLiteral("Runtime.evaluate"),
                   {{QStringLiteral("expression"), QString::fromLatin1(kOpenLoop)}}, session);
        meanwhile();
        QObject::disconnect(decided);
        const QJsonArray samples =
            bench
                .send(QStringLiteral("Runtime.evaluate"),
                      {{QStringLiteral("expression"),
                        QStringLiteral("window.stopped = true; window.samples")},
                       {QStringLiteral("returnByValue"), true}},
                      session)
                .value(QLatin1String("result"))
                .toObject()
                .value(QLatin1String("value"))
                .toArray();
        std::vector<qint64> times;
        for (const QJsonValue& sample : samples)
            times.push_back(qint64(sample.toDouble() * 1e6));
        report(name, times);
        report("  the decision meanwhile", decisions);
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
    };
    const auto idle = [&] {
        QEventLoop loop;
        QTimer::singleShot(idleSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const QString shredFolder = qEnvironmentVariable("DORVANE_BENCH_SHRED_DIR", QDir::tempPath());
    const QString largeFile = shredFolder + QStringLiteral("/dorvane-bench-1gib.bin");
    const auto shred = [&](bool inPlace) {
        return [&, inPlace] {
            QuietStatus status;
            WorkStop stop;
            EventPump pump = windowEventPump(stop);
            PumpingShredObserver served(pump);
            BetweenPassesObserver between(pump);
            QElapsedTimer took;
            took.start();
            FileShredder(status, inPlace ? static_cast<ShredObserver*>(&between) : &served)
                .shred(largeFile);
            std::printf("(shred of 1 GiB took %.1f s)\n", took.elapsed() / 1000.0);
        };
    };
    std::printf("window.open() in the opener, allowed pop-ups:\n");
    ie.setEnabled(false);
    measure("blocker off, idle", idle);
    ie.setEnabled(true);
    measure("blocker on, idle", idle);
    // The file is written before the page starts opening pop-ups: writing it is not measured.
    for (const bool inPlace : {false, true}) {
        if (!writeLargeFile(largeFile, qint64(1) << 30)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(largeFile));
            return 1;
        }
        measure(inPlace ? "on, shredding, passes in place" : "blocker on, shredding 1 GiB",
                shred(inPlace));
    }

    // Without the browser's own cost: how long a message on a pipe waits before the window's
    // thread reads it (the DevTools pipe is read the same way), idle and during the shreds. A
    // helper thread writes its send time every 5 to 15 ms.
    std::printf("a pipe message waits for the window's thread:\n");
    for (const int run : {0, 1, 2}) {
        if (run > 0 && !writeLargeFile(largeFile, qint64(1) << 30))
            return 1;
        int ends[2];
        if (pipe2(ends, O_NONBLOCK) != 0)
            return 1;
        std::vector<qint64> waits;
        QElapsedTimer clock;
        clock.start();
        QSocketNotifier notifier(ends[0], QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            qint64 sent = 0;
            while (read(ends[0], &sent, sizeof sent) == sizeof sent)
                waits.push_back(clock.nsecsElapsed() - sent);
        });
        std::atomic<bool> stop = false;
        std::thread sender([&] {
            while (!stop) {
                const qint64 sent = clock.nsecsElapsed();
                if (write(ends[1], &sent, sizeof sent) != sizeof sent)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5 + std::rand() % 11));
            }
        });
        if (run == 0)
            idle();
        else
            shred(run == 2)();
        stop = true;
        sender.join();
        QCoreApplication::processEvents();
        ::close(ends[0]);
        ::close(ends[1]);
        report(run == 0   ? "idle"
               : run == 1 ? "shredding 1 GiB"
                          : "shredding, passes in place",
               waits);
    }

    browser.closeGracefully();
    return 0;
}
