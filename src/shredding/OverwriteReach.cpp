#include "shredding/OverwriteReach.h"

#include <QList>

#include "shredding/StorageProbe.h"

namespace {

struct Kind {
    std::int64_t magic;
    const char* name;
    std::uint16_t doubts;
};

constexpr std::uint16_t bit(Doubt doubt) {
    return std::uint16_t(doubt);
}

// statfs magic numbers (linux/magic.h, and ZFS's and bcachefs's own).
constexpr Kind kKinds[] = {
    {0x9123683E, "btrfs", bit(Doubt::CopyOnWrite)},
    {0x2FC12FC1, "zfs", bit(Doubt::CopyOnWrite)},
    {0xCA451A4E, "bcachefs", bit(Doubt::CopyOnWrite)},
    {0x794C7630, "overlay", bit(Doubt::Overlay)},
    {0x01021994, "tmpfs", bit(Doubt::RamBacked)},
    {0x858458F6, "ramfs", bit(Doubt::RamBacked)},
    {0x6969, "nfs", bit(Doubt::NetworkShare)},
    {0xFF534D42, "cifs", bit(Doubt::NetworkShare)},
    {0xFE534D42, "smb2", bit(Doubt::NetworkShare)},
    {0x517B, "smb", bit(Doubt::NetworkShare)},
    {0x65735546, "fuse", bit(Doubt::NetworkShare)},
    {0xF2F52010, "f2fs", bit(Doubt::LogStructured)},
    {0xEF53, "ext4", 0},
};

const Kind* kindOf(std::int64_t magic) {
    for (const Kind& kind : kKinds) {
        if (kind.magic == magic)
            return &kind;
    }
    return nullptr;
}

bool journalsData(const QByteArray& superOptions) {
    for (const QByteArray& option : superOptions.split(',')) {
        if (option == "data=journal")
            return true;
    }
    return false;
}

}  // namespace

OverwriteReach OverwriteReach::of(int fd, const struct stat& status, const StorageProbe& probe) {
    OverwriteReach reach;
    const MountFacts mount = probe.mountOf(fd, status.st_dev);
    const Kind* kind = nullptr;
    if (const auto magic = probe.fileSystemMagic(fd))
        kind = kindOf(std::int64_t(std::uint32_t(*magic)));
    reach.fileSystem = !mount.fileSystem.isEmpty() ? QString::fromUtf8(mount.fileSystem)
                       : kind                      ? QString::fromLatin1(kind->name)
                                                   : QString();
    if (kind) {
        reach.doubts |= kind->doubts;
        if (kind->magic == 0xEF53 && journalsData(mount.superOptions))
            reach.doubts |= bit(Doubt::DataJournal);
    }
    // Memory and other systems' disks have no device of ours to ask about.
    if (!reach.has(Doubt::RamBacked) && !reach.has(Doubt::NetworkShare)) {
        const DeviceFacts device = probe.deviceOf(status.st_dev, mount);
        if (device.known && !device.rotational) {
            reach.doubts |= bit(Doubt::RemappingDevice);
            reach.discard = device.discard;
        }
    }
    if (probe.hasSharedExtents(fd))
        reach.doubts |= bit(Doubt::SharedExtents);
    return reach;
}
