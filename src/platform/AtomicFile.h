#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes so that a crash or a full disk at any moment leaves
// either the old file or the new one whole: a temporary file in the same folder is written,
// flushed to the device, renamed over the old name, and the folder is synced.
// A symbolic link at path is replaced by the new file; its target is never written.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same for a file that is run or must be executable to be trusted (a script, a file
// manager's service menu): a new file gets mode 0755 less the umask, a replaced one keeps its
// mode with execute added wherever it may be read.
bool writeExecutableFileAtomically(const QString& path, const QByteArray& bytes,
                                   QString* error = nullptr);
