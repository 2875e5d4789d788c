#include "platform/Drives.h"

#include <QSet>
#include <QStorageInfo>

namespace {

const char* const kDrivesVariable = "DORVANE_DRIVES";

// Kernel and memory file systems: nothing on them is a user's document, and some of them
// (procfs, sysfs) are endless or harmful to walk.
bool isPseudoFileSystem(const QByteArray& type) {
    static const QSet<QByteArray> pseudo = {
        "autofs",      "binfmt_misc",     "bpf",     "cgroup",     "cgroup2",
        "configfs",    "debugfs",         "devpts",  "devtmpfs",   "efivarfs",
        "fusectl",     "hugetlbfs",       "mqueue",  "nsfs",       "proc",
        "pstore",      "ramfs",           "rootfs",  "rpc_pipefs", "securityfs",
        "selinuxfs",   "sysfs",           "tmpfs",   "tracefs",    "nfsd",
        "fuse.portal", "fuse.gvfsd-fuse", "squashfs"};
    return pseudo.contains(type);
}

bool isBelow(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + '/');
}

}  // namespace

Drives::Drives(const QProcessEnvironment& environment) : m_environment(environment) {}

QStringList Drives::roots() const {
    if (m_environment.contains(kDrivesVariable))
        return m_environment.value(kDrivesVariable).split(':', Qt::SkipEmptyParts);

    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        if (isUserVolume(volume.rootPath(), volume.fileSystemType(), volume.device(),
                         volume.isReadOnly()))
            roots.append(volume.rootPath());
    }
    return roots;
}

bool Drives::isUserVolume(const QString& mountPoint, const QByteArray& fileSystemType,
                          const QByteArray& device, bool readOnly) {
    if (isPseudoFileSystem(fileSystemType))
        return false;
    for (const char* system : {"/proc", "/sys", "/dev", "/run", "/var/run", "/var/lock"}) {
        if (isBelow(mountPoint, QString::fromLatin1(system)))
            return false;
    }
    if (readOnly && device.startsWith("/dev/loop"))
        return false;
    return true;
}
