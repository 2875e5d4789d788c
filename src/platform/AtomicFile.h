#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes so that a crash or a full disk at any moment leaves
// either the old file or the new one whole: a temporary file in the same folder is written,
// flushed to the device, renamed over the old name, and the folder is synced.
// A symbolic link at path is replaced by the new file; its target is never written.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
