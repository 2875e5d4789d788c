#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes so that a crash or a full disk at any moment leaves
// either the old file or the new one whole: a temporary file in the same folder is written,
// flushed to the device, renamed over the old name, and the folder is synced. When any step
// fails the temporary file is removed, the old file is left as it was, and *error names the
// step, the path and the system's reason.
// A symbolic link at path is replaced by the new file; its target is never written.
// Not QSaveFile: that writes a link's target instead of replacing the link, keeps no owner, does
// not sync the folder, and the temporary files a crash left cannot be recognised and removed.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same for a file that is run or must be executable to be trusted (a script, a file
// manager's service menu): a new file gets mode 0755 less the umask, a replaced one keeps its
// mode with execute added wherever it may be read.
bool writeExecutableFileAtomically(const QString& path, const QByteArray& bytes,
                                   QString* error = nullptr);

// Removes from folder the temporary files that writes interrupted by a crash or a power cut
// left behind: only regular files of ours, named as the writes above name them and owned by
// this user, and never one that a write still under way holds (each write keeps its temporary
// file locked until it is renamed). Returns how many were removed.
int removeStaleTemporaryFiles(const QString& folder);
