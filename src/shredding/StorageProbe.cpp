#include "shredding/StorageProbe.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <QList>
#include <cstring>
#include <vector>

namespace {

// One field of mountinfo with its octal escapes (\040 for a space ...) undone.
QByteArray unescaped(const QByteArray& field) {
    QByteArray text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                text.append(char(code));
                i += 3;
                continue;
            }
        }
        text.append(field[i]);
    }
    return text;
}

std::optional<std::uint64_t> mountIdOf(int fd) {
#ifdef STATX_MNT_ID
    struct statx details {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &details) == 0 &&
        (details.stx_mask & STATX_MNT_ID))
        return details.stx_mnt_id;
#else
    (void)fd;
#endif
    return std::nullopt;
}

QByteArray firstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine().trimmed();
}

class KernelStorageProbe : public StorageProbe {
  public:
    std::optional<std::int64_t> fileSystemMagic(int fd) const override {
        struct statfs details {};
        if (fstatfs(fd, &details) != 0)
            return std::nullopt;
        return std::int64_t(details.f_type);
    }

    MountFacts mountOf(int fd, dev_t fileDevice) const override {
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (!table.open(QIODevice::ReadOnly))
            return {};
        // The mount id names the very mount; without it the device number names the file
        // system, whose options are the same under each of its mounts.
        const std::optional<std::uint64_t> mountId = mountIdOf(fd);
        const QByteArray device =
            QByteArray::number(major(fileDevice)) + ':' + QByteArray::number(minor(fileDevice));
        MountFacts byDevice;
        for (const QByteArray& line : table.readAll().split('\n')) {
            // id parent major:minor root point options [optional...] - type source super
            const QList<QByteArray> fields = line.split(' ');
            const qsizetype dash = fields.indexOf("-");
            if (fields.size() < 6 || dash < 0 || dash + 2 >= fields.size())
                continue;
            MountFacts facts{fields[dash + 1], unescaped(fields[dash + 2]),
                             dash + 3 < fields.size() ? fields[dash + 3] : QByteArray()};
            if (mountId && fields[0].toULongLong() == *mountId)
                return facts;
            if (fields[2] == device && byDevice.fileSystem.isEmpty())
                byDevice = facts;
        }
        return byDevice;
    }

    bool hasSharedExtents(int fd) const override {
        constexpr unsigned kBatch = 64;
        std::vector<char> buffer(sizeof(fiemap) + kBatch * sizeof(fiemap_extent));
        auto* map = reinterpret_cast<fiemap*>(buffer.data());
        for (std::uint64_t start = 0;;) {
            std::memset(buffer.data(), 0, buffer.size());
            map->fm_start = start;
            map->fm_length = FIEMAP_MAX_OFFSET - start;
            map->fm_flags = FIEMAP_FLAG_SYNC;
            map->fm_extent_count = kBatch;
            if (ioctl(fd, FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0)
                return false;
            for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
                const fiemap_extent& extent = map->fm_extents[i];
                if (extent.fe_flags & FIEMAP_EXTENT_SHARED)
                    return true;
                if (extent.fe_flags & FIEMAP_EXTENT_LAST)
                    return false;
            }
            const fiemap_extent& last = map->fm_extents[map->fm_mapped_extents - 1];
            start = last.fe_logical + last.fe_length;
        }
    }

    DeviceFacts deviceOf(dev_t fileDevice, const MountFacts& mount) const override {
        dev_t device = fileDevice;
        // btrfs and the like give files a device number of their own; the mount's source
        // names the real one.
        if (major(device) == 0) {
            struct stat source {};
            if (!mount.source.startsWith('/') || stat(mount.source.constData(), &source) != 0 ||
                !S_ISBLK(source.st_mode))
                return {};
            device = source.st_rdev;
        }
        const QString base =
            QStringLiteral("/sys/dev/block/%1:%2/").arg(major(device)).arg(minor(device));
        // A partition has no queue of its own: its disk, one folder up, has.
        for (const QString& folder : {base, base + QStringLiteral("../")}) {
            const QByteArray rotational = firstLine(folder + QStringLiteral("queue/rotational"));
            if (rotational.isEmpty())
                continue;
            DeviceFacts facts;
            facts.known = true;
            facts.rotational = rotational != "0";
            facts.discard =
                firstLine(folder + QStringLiteral("queue/discard_max_bytes")).toULongLong() > 0;
            return facts;
        }
        return {};
    }
};

}  // namespace

const StorageProbe& StorageProbe::kernel() {
    static const KernelStorageProbe probe;
    return probe;
}

MountFacts RememberingStorageProbe::mountOf(int fd, dev_t fileDevice) const {
    if (m_remembered.device != fileDevice)
        m_remembered = Remembered{fileDevice, std::nullopt, std::nullopt};
    if (!m_remembered.mount)
        m_remembered.mount = m_probe->mountOf(fd, fileDevice);
    return *m_remembered.mount;
}

DeviceFacts RememberingStorageProbe::deviceOf(dev_t fileDevice, const MountFacts& mount) const {
    // The device is told by the file's device number, or else by the mount that was asked
    // about for it.
    if (m_remembered.device != fileDevice || !m_remembered.mount)
        return m_probe->deviceOf(fileDevice, mount);
    if (!m_remembered.queue)
        m_remembered.queue = m_probe->deviceOf(fileDevice, mount);
    return *m_remembered.queue;
}
