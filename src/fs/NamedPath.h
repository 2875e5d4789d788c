#pragma once

#include <QByteArray>

// A path as a user named it (on a command line, handed over by a file manager), made whole
// without following the symbolic link its last component may be: "." components and repeated or
// trailing slashes go, so that "link/", "link/." and "link" all name the link itself and "."
// names the working folder under its full path. A ".." component goes with the one before it
// the way the kernel takes it, through the links on the way (realpath of the path up to it);
// where that path cannot be resolved the ".." stays. The last component is never resolved.
namespace NamedPath {

// The path made whole against workingFolder (an absolute path); empty for an empty path.
QByteArray whole(const QByteArray& path, const QByteArray& workingFolder);
// The same against the process's working folder; unchanged when it has none.
QByteArray whole(const QByteArray& path);

}  // namespace NamedPath
