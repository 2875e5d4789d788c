#pragma once

#include <cstdint>
#include <string_view>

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
// given (parentFd's own). Where the kernel can resolve a path without crossing a mount and
// without following any link (openat2), that is one call: a link, another mount or an
// automount point there is refused by the kernel itself, without waking the automount up.
// Elsewhere the name is looked at first without triggering an automount, the folder is then
// opened without following a symbolic link, and its mount is checked once more on the open
// descriptor, so that a folder swapped for a link or a mount in between is not entered.
Outcome openSubfolder(int parentFd, const char* name, MountId mount, FileDescriptor& folder);

// Whether openBeneath works on this kernel (openat2, Linux 5.6 on).
bool canOpenBeneath();
// Opens the folder at a relative path below the open folder topFd (names joined by single
// slashes, no "." or ".."), every step on topFd's mount and none of them through a symbolic
// link, as a walk going down from topFd one folder at a time would reach it.
Outcome openBeneath(int topFd, std::string_view relativePath, FileDescriptor& folder);

}  // namespace FolderOpening
