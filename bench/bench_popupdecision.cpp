// How long a held new page waits for the blocker's decision: from the moment its attach
// message is taken in to the moment the command that lets it go or closes it is sent, through
// the whole chain (page, tracker, IEEvents, handler). A headless Chromium opens pop-ups from an
// about:blank page without a user gesture; each kind is measured over many pop-ups.
//
//   bench_popupdecision [pop-ups per kind, default 200]
//
// Prints count, median, p90, p99 and the largest time per kind, in milliseconds. Needs
// Debian's chromium; its profile lives in a temporary folder.
#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/ChromiumBrowserService.h"
#include "platform/ChromiumPages.h"
#include "platform/DevToolsClient.h"
#include "popup/IEEvents.h"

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
    browser.closeBrowser(10000);
    return 0;
}
