#include "desktop/ClipboardManagers.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCallTimeoutMs = 10000;

void note(QString* errors, const QString& error) {
    if (errors)
        *errors += (errors->isEmpty() ? QString() : QStringLiteral("\n")) + error;
}

bool isRunning(const QDBusConnection& bus, const QString& service) {
    // Asked of the bus itself: a service that is only activatable is not started by this.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(service).value();
}

// Calls a method; the window's events go on meanwhile, and a manager that does not answer in
// time counts as failed.
QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::BlockWithGui, kCallTimeoutMs);
}

bool clearKlipper(const QDBusConnection& bus, QString* error) {
    const QString service = QStringLiteral("org.kde.klipper");
    if (!isRunning(bus, service))
        return true;
    const QDBusMessage reply =
        call(bus, service, QStringLiteral("/klipper"), QStringLiteral("org.kde.klipper.klipper"),
             QStringLiteral("clearClipboardHistory"));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    note(error, QStringLiteral("Klipper did not empty its history: %1").arg(reply.errorMessage()));
    return false;
}

bool clearGPaste(const QDBusConnection& bus, QString* error) {
    const QString service = QStringLiteral("org.gnome.GPaste");
    if (!isRunning(bus, service))
        return true;
    const QString path = QStringLiteral("/org/gnome/GPaste");
    const QString interface = QStringLiteral("org.gnome.GPaste2");
    const QDBusReply<QStringList> histories =
        call(bus, service, path, interface, QStringLiteral("ListHistories"));
    QStringList names = histories.isValid() ? histories.value() : QStringList();
    if (names.isEmpty())
        names << QStringLiteral("history");
    bool cleared = true;
    for (const QString& name : names) {
        const QDBusMessage reply =
            call(bus, service, path, interface, QStringLiteral("EmptyHistory"), {name});
        if (reply.type() != QDBusMessage::ReplyMessage) {
            cleared = false;
            note(error, QStringLiteral("GPaste did not empty its history %1: %2")
                            .arg(name, reply.errorMessage()));
        }
    }
    return cleared;
}

// Whether a process of this user named copyq runs.
bool copyqRuns() {
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& process : processes) {
        bool isNumber = false;
        process.toUInt(&isNumber);
        if (!isNumber)
            continue;
        struct stat info {};
        const QString folder = QStringLiteral("/proc/") + process;
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != ::getuid())
            continue;
        QFile comm(folder + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "copyq")
            return true;
    }
    return false;
}

bool clearCopyq(QString* error) {
    if (!copyqRuns())
        return true;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("copyq"));
    if (tool.isEmpty())
        return true;
    // Every tab emptied, in CopyQ's own scripting.
    const QString script = QStringLiteral(
        "var tabs = tab(); for (var i = 0; i < tabs.length; ++i) { tab(tabs[i]); "
        "var rows = []; for (var r = size() - 1; r >= 0; --r) rows.push(r); "
        "if (rows.length) remove.apply(this, rows); }");
    QProcess process;
    process.start(tool, {QStringLiteral("eval"), script});
    if (process.waitForFinished(kCallTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kCallTimeoutMs);
    }
    note(error, QStringLiteral("CopyQ did not empty its tabs: %1")
                    .arg(QString::fromUtf8(process.readAllStandardError()).trimmed()));
    return false;
}

// Removes one history file; a link or anything but a regular file stays.
bool removeFile(const QString& path, QString* error) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return true;
    if (!S_ISREG(info.st_mode)) {
        note(error, QStringLiteral("%1 is no regular file; it was left alone.").arg(path));
        return false;
    }
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    note(error, QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
    return false;
}

bool removeMatching(const QString& folder, const QString& pattern, QString* error) {
    bool removed = true;
    const QStringList names = QDir(folder).entryList(
        {pattern}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        removed = removeFile(folder + '/' + name, error) && removed;
    return removed;
}

}  // namespace

ClipboardManagers::ClipboardManagers(QString dataHome, QString configHome, QDBusConnection bus)
    : m_dataHome(std::move(dataHome)), m_configHome(std::move(configHome)), m_bus(std::move(bus)) {}

bool ClipboardManagers::clear(QString* error) {
    const bool asked = askRunningManagers(error);
    return removeHistoryFiles(error) && asked;
}

bool ClipboardManagers::askRunningManagers(QString* error) {
    const bool klipper = clearKlipper(m_bus, error);
    const bool gpaste = clearGPaste(m_bus, error);
    return clearCopyq(error) && klipper && gpaste;
}

bool ClipboardManagers::removeHistoryFiles(QString* error) {
    const bool klipper = removeFile(m_dataHome + QStringLiteral("/klipper/history2.lst"), error);
    const bool gpaste =
        removeMatching(m_dataHome + QStringLiteral("/gpaste"), QStringLiteral("*.xml"), error);
    const bool copyq = removeMatching(m_configHome + QStringLiteral("/copyq"),
                                      QStringLiteral("copyq_tab_*.dat"), error);
    return klipper && gpaste && copyq;
}
