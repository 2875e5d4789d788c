#pragma once

#include <cstdint>

#include "fs/FileDescriptor.h"

// Opening folders for a walk that must stay on one mount and never follow a symbolic link.
namespace FolderOpening {

// Tells mounts apart: the kernel's mount id, or the device number where the kernel has none.
using MountId = std::uint64_t;

// The mount of an open folder; false when it cannot be told.
bool mountOf(int folderFd, MountId& mount);

enum class Outcome {
    Opened,   // folder holds the open subfolder
    Skipped,  // not a folder of this mount (any more): a link, another mount, gone
    Failed,   // a folder of this mount that cannot be opened
};

// Opens the subfolder name of the open folder parentFd when it is a real folder on the mount
// given. The name is looked at first without triggering an automount, so that a network or
// removable automount point inside a drive is neither entered nor woken up; the folder is
// then opened without following a symbolic link, and its mount is checked once more on the
// open descriptor, so that a folder swapped for a link or a mount in between is not entered.
Outcome openSubfolder(int parentFd, const char* name, MountId mount, FileDescriptor& folder);

}  // namespace FolderOpening
