#include "RawProcess.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <vector>

int runWithByteArguments(const QList<QByteArray>& arguments, const QProcessEnvironment& environment,
                         const QString& workingFolder) {
    if (arguments.isEmpty())
        return -1;
    // Everything the child needs is built before fork: after it only exec-safe calls are made.
    std::vector<QByteArray> storage(arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables;
    for (const QString& entry : environment.toStringList())
        variables.push_back(entry.toUtf8());
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingFolder);

    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runWithEverythingItStarts(const QList<QByteArray>& arguments,
                              const QProcessEnvironment& environment, const QString& workingFolder,
                              int timeoutMs) {
    // Every process started from here on inherits the write end of this pipe; the read end
    // reports its end once the last of them has gone.
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    const int status = runWithByteArguments(arguments, environment, workingFolder);
    ::close(ends[1]);
    QDeadlineTimer deadline(timeoutMs);
    bool ended = false;
    for (;;) {
        pollfd reading{ends[0], POLLIN, 0};
        const int ready = ::poll(&reading, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        char byte;
        ended = ready == 1 && ::read(ends[0], &byte, 1) == 0;
        break;
    }
    ::close(ends[0]);
    return ended ? status : -2;
}
