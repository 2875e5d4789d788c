#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <cstdint>
#include <optional>

// The mount a file lies on, as the kernel lists it in /proc/self/mountinfo.
struct MountFacts {
    QByteArray fileSystem;    // its type: "ext4", "btrfs", "fuse.sshfs" ...
    QByteArray source;        // "/dev/sda1", "server:/export" ...
    QByteArray superOptions;  // the file system's own options: "rw,data=journal" ...
};

// The block device under a mount, as sysfs describes its queue.
struct DeviceFacts {
    bool known = false;      // sysfs answered
    bool rotational = true;  // a spinning disk; false for SSD, eMMC, NVMe and the like
    bool discard = false;    // it accepts discard (TRIM) of freed blocks
};

// What the kernel tells about where a file's data lies. The reads sit behind this interface so
// that every kind of storage can be assessed without mounting one.
class StorageProbe {
  public:
    virtual ~StorageProbe() = default;

    // The file system's magic number (statfs f_type), or nothing when statfs fails.
    virtual std::optional<std::int64_t> fileSystemMagic(int fd) const = 0;
    // The mount the open file lies on; empty fields when it cannot be found.
    virtual MountFacts mountOf(int fd, dev_t fileDevice) const = 0;
    // Whether any extent of the file is shared with another file (a reflinked copy or a
    // snapshot). False when the file system cannot say.
    virtual bool hasSharedExtents(int fd) const = 0;
    // The device that holds the data: the file's own device number when it names a block
    // device, else the mount's source.
    virtual DeviceFacts deviceOf(dev_t fileDevice, const MountFacts& mount) const = 0;

    // The one that asks the running kernel.
    static const StorageProbe& kernel();
};

// Asks another probe, and keeps what it said of a device's mount and queue, which is the same
// for every file on that device, until it is told to forget it: the files of a batch are
// assessed without reading the mount table and sysfs for each of them.
class RememberingStorageProbe : public StorageProbe {
  public:
    explicit RememberingStorageProbe(const StorageProbe& probe) : m_probe(&probe) {}

    void setProbe(const StorageProbe& probe) {
        m_probe = &probe;
        forget();
    }
    void forget() { m_remembered = Remembered(); }

    std::optional<std::int64_t> fileSystemMagic(int fd) const override {
        return m_probe->fileSystemMagic(fd);
    }
    MountFacts mountOf(int fd, dev_t fileDevice) const override;
    bool hasSharedExtents(int fd) const override { return m_probe->hasSharedExtents(fd); }
    DeviceFacts deviceOf(dev_t fileDevice, const MountFacts& mount) const override;

  private:
    struct Remembered {
        dev_t device = 0;
        std::optional<MountFacts> mount;
        std::optional<DeviceFacts> queue;
    };

    const StorageProbe* m_probe;
    mutable Remembered m_remembered;
};
