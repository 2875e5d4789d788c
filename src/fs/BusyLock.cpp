#include "fs/BusyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

BusyLock::~BusyLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool BusyLock::take() {
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        ++m_depth;
        return true;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        if (heldElsewhere)
            return false;
        ++m_depth;
        return true;
    }
    m_fd = fd;
    ++m_depth;
    return true;
}

void BusyLock::release() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}
