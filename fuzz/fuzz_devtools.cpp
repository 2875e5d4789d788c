// The DevTools messages of a browser that runs hostile pages: events and answers in any order,
// with any addresses, titles, ids and sessions, through the real pipe, client and page tracker
// with holding on. Nothing the browser says may crash the tracker or leave it inconsistent.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "FuzzFiles.h"
#include "browser/ChromiumPages.h"
#include "browser/DevToolsClient.h"
#include "browser/DevToolsPipe.h"

namespace {

const char* const kEvents[] = {
    "Target.targetCreated",     "Target.targetInfoChanged",  "Target.targetDestroyed",
    "Target.attachedToTarget",  "Target.detachedFromTarget", "Browser.downloadWillBegin",
    "Fetch.requestPaused",      "Page.windowOpen",           "Page.frameRequestedNavigation",
    "Page.frameNavigated",      "Page.domContentEventFired", "Page.loadEventFired",
    "Page.frameStartedLoading", "Page.frameStoppedLoading",
};
const char* const kTypes[] = {"page", "iframe", "worker", "browser", "other"};

// Ids come from a small pool, so that events meet the targets and sessions of earlier ones.
QString pooled(FuzzedDataProvider& input, const char* prefix) {
    return QString::fromLatin1(prefix) + QString::number(input.ConsumeIntegralInRange(0, 3));
}

QString anyText(FuzzedDataProvider& input) {
    return QString::fromUtf8(input.ConsumeRandomLengthString(48));
}

QJsonObject targetInfo(FuzzedDataProvider& input) {
    QJsonObject info{{"targetId", pooled(input, "T")},
                     {"type", kTypes[input.ConsumeIntegralInRange<int>(0, 4)]},
                     {"url", anyText(input)},
                     {"title", anyText(input)},
                     {"attached", input.ConsumeBool()},
                     {"canAccessOpener", input.ConsumeBool()}};
    if (input.ConsumeBool())
        info.insert("openerId", pooled(input, "T"));
    return info;
}

QJsonObject event(FuzzedDataProvider& input) {
    const char* method = kEvents[input.ConsumeIntegralInRange<int>(0, std::size(kEvents) - 1)];
    QJsonObject frame{{"id", pooled(input, "F")}, {"url", anyText(input)}};
    if (input.ConsumeBool())
        frame.insert("parentId", pooled(input, "F"));
    if (input.ConsumeBool())
        frame.insert("unreachableUrl", anyText(input));
    const QJsonObject params{{"targetInfo", targetInfo(input)},
                             {"targetId", pooled(input, "T")},
                             {"sessionId", pooled(input, "S")},
                             {"waitingForDebugger", input.ConsumeBool()},
                             {"url", anyText(input)},
                             {"userGesture", input.ConsumeBool()},
                             {"disposition", input.ConsumeBool() ? "currentTab" : "newWindow"},
                             {"frameId", pooled(input, "F")},
                             {"frame", frame},
                             {"guid", pooled(input, "G")},
                             {"requestId", pooled(input, "R")},
                             {"request", QJsonObject{{"url", anyText(input)}}}};
    QJsonObject message{{"method", method}, {"params", params}};
    if (input.ConsumeBool())
        message.insert("sessionId", pooled(input, "S"));
    return message;
}

// An answer to one of the commands sent so far: a result that may carry a target's info, or
// an error.
QJsonObject answer(FuzzedDataProvider& input) {
    QJsonObject message{{"id", input.ConsumeIntegralInRange(1, 40)}};
    if (input.ConsumeBool())
        message.insert("error", QJsonObject{{"code", -32000}, {"message", anyText(input)}});
    else
        message.insert("result", QJsonObject{{"targetInfo", targetInfo(input)},
                                             {"sessionId", pooled(input, "S")},
                                             {"targetInfos", QJsonArray{targetInfo(input)}}});
    return message;
}

void drain(int fd) {
    char buffer[65536];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    int toDorvane[2];
    int toBrowser[2];
    if (pipe2(toDorvane, O_CLOEXEC) != 0 || pipe2(toBrowser, O_CLOEXEC | O_NONBLOCK) != 0)
        abort();
    auto* pipe = new DevToolsPipe(toDorvane[0], toBrowser[1]);
    {
        DevToolsClient client(pipe);
        ChromiumPages pages(client);
        pages.setHoldingNewPages(input.ConsumeBool());
        pages.begin();
        const bool raw = input.ConsumeIntegralInRange(0, 7) == 0;
        for (int count = 0; count < 24 && input.remaining_bytes() > 0; ++count) {
            QByteArray message;
            if (raw)
                message = QByteArray::fromStdString(input.ConsumeRandomLengthString(512));
            else
                message = QJsonDocument(input.ConsumeBool() ? event(input) : answer(input))
                              .toJson(QJsonDocument::Compact);
            message.replace('\0', ' ');
            message.append('\0');
            if (write(toDorvane[1], message.constData(), message.size()) != message.size())
                abort();
            QCoreApplication::processEvents();
            drain(toBrowser[0]);
            if (input.ConsumeIntegralInRange(0, 15) == 0)
                pages.setHoldingNewPages(input.ConsumeBool());
        }
        QCoreApplication::processEvents();
        for (const BrowserPageRef& page : pages.windows()) {
            if (!page)
                abort();
        }
    }
    // What the tracker gave up on is deleted later, as the program's event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::close(toDorvane[1]);
    ::close(toBrowser[0]);
    return 0;
}
