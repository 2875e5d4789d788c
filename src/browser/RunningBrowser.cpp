#include "browser/RunningBrowser.h"

#include "browser/BrowserProfiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <climits>

namespace {

QByteArray linkTarget(const QString& path) {
    char buffer[PATH_MAX];
    const ssize_t length =
        ::readlink(QFile::encodeName(path).constData(), buffer, sizeof(buffer) - 1);
    return length > 0 ? QByteArray(buffer, length) : QByteArray();
}

bool processAlive(const QByteArray& pidText) {
    bool ok = false;
    const qlonglong pid = pidText.toLongLong(&ok);
    if (!ok || pid <= 0 || pid > INT_MAX)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QByteArray hostName() {
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof(buffer) - 1) != 0)
        return {};
    return QByteArray(buffer);
}

bool singletonLockExists(const QString& userDataFolder) {
    return !linkTarget(userDataFolder + "/SingletonLock").isEmpty();
}

bool parentLockHeld(const QString& profileFolder) {
    const QByteArray lockFile = QFile::encodeName(profileFolder + "/.parentlock");
    const int fd = ::open(lockFile.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Only ask; taking the lock would keep Firefox from starting.
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

}  // namespace

bool RunningBrowser::runs(const BrowserProfile& profile) {
    if (profile.install == BrowserInstall::Flatpak) {
        return profile.kind == BrowserKind::Chromium ? singletonLockExists(profile.lockFolder)
                                                     : parentLockHeld(profile.lockFolder);
    }
    return profile.kind == BrowserKind::Chromium ? chromiumRuns(profile.lockFolder)
                                                 : firefoxRuns(profile.lockFolder);
}

bool RunningBrowser::chromiumRuns(const QString& userDataFolder) {
    const QByteArray target = linkTarget(userDataFolder + "/SingletonLock");
    const qsizetype dash = target.lastIndexOf('-');
    if (dash <= 0)
        return false;
    if (target.left(dash) != hostName())
        return true;
    return processAlive(target.mid(dash + 1));
}

bool RunningBrowser::firefoxRuns(const QString& profileFolder) {
    if (parentLockHeld(profileFolder))
        return true;
    const QByteArray target = linkTarget(profileFolder + "/lock");
    const qsizetype plus = target.lastIndexOf(":+");
    return plus >= 0 && processAlive(target.mid(plus + 2));
}
