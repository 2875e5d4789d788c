#include "browser/ChromiumProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <vector>

#include "browser/DevToolsPipe.h"

extern char** environ;

namespace {

constexpr int kBrowserReadFd = 3;
constexpr int kBrowserWriteFd = 4;
constexpr int kReapIntervalMs = 250;

// Moves a descriptor above the two the child must receive, so that the dup2 onto 3 and 4 in the
// child is always a real copy (which clears close-on-exec).
int above(int fd) {
    if (fd > kBrowserWriteFd)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

}  // namespace

ChromiumProcess::ChromiumProcess(QObject* parent) : QObject(parent) {
    m_reaper = new QTimer(this);
    m_reaper->setInterval(kReapIntervalMs);
    connect(m_reaper, &QTimer::timeout, this, [this] {
        if (reap())
            emit finished();
    });
}

ChromiumProcess::~ChromiumProcess() {
    // The browser outlives us only when it is still running on its own; it is never left as a
    // zombie of ours while we run.
    reap();
}

DevToolsPipe* ChromiumProcess::start(const QString& program, const QStringList& arguments) {
    if (m_pid > 0)
        return nullptr;
    int toBrowser[2];
    int fromBrowser[2];
    if (pipe2(toBrowser, O_CLOEXEC) != 0)
        return nullptr;
    if (pipe2(fromBrowser, O_CLOEXEC) != 0) {
        ::close(toBrowser[0]);
        ::close(toBrowser[1]);
        return nullptr;
    }
    for (int* fd : {&toBrowser[0], &toBrowser[1], &fromBrowser[0], &fromBrowser[1]})
        *fd = above(*fd);

    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& bytes : storage)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toBrowser[0], kBrowserReadFd);
    posix_spawn_file_actions_adddup2(&actions, fromBrowser[1], kBrowserWriteFd);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toBrowser[0]);
    ::close(fromBrowser[1]);
    if (failed != 0) {
        ::close(toBrowser[1]);
        ::close(fromBrowser[0]);
        return nullptr;
    }
    m_pid = pid;
    m_reaper->start();
    return new DevToolsPipe(fromBrowser[0], toBrowser[1]);
}

bool ChromiumProcess::reap() {
    if (m_pid <= 0)
        return true;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0)
        return false;
    m_pid = -1;
    m_reaper->stop();
    return true;
}

bool ChromiumProcess::waitForEnd(QDeadlineTimer deadline) {
    if (m_pid <= 0)
        return true;
    while (!reap()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    emit finished();
    return true;
}

void ChromiumProcess::terminate(int waitMs) {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    QDeadlineTimer deadline(waitMs);
    while (!reap() && !deadline.hasExpired())
        QThread::msleep(20);
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (!reap())
            QThread::msleep(5);
    }
    emit finished();
}
