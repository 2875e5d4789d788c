#pragma once

#include <QByteArray>

#include "fs/FileDescriptor.h"

// Reaching a folder again by a path that had no symbolic link in it when it was recorded.
namespace LinkFreePath {

// Opens the folder at the absolute path without following a symbolic link at any component,
// so that a folder on the way swapped for a link since then is not passed through: the open
// then fails with ELOOP (or ENOTDIR). Uses openat2 with RESOLVE_NO_SYMLINKS where the kernel
// has it, else walks the path one component at a time with O_NOFOLLOW. The descriptor can
// be read and synced; a folder the user may search but not read is opened as a path only.
FileDescriptor openFolder(const QByteArray& path);

// The walk one component at a time that openFolder falls back on, on its own so that it can be
// tried on a kernel that has openat2.
FileDescriptor openFolderByComponents(const QByteArray& path);

}  // namespace LinkFreePath
