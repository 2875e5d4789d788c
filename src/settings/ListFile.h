#pragma once

#include <QString>
#include <QStringList>

// A list file: one item per line, UTF-8, lines ended by CR LF (LF or CR alone are read too).
namespace ListFile {

// The items of the file at path. A missing file gives no items and no error; anything else
// that cannot be read (a folder, a pipe, a file without read permission) sets *error and gives
// no items.
QStringList load(const QString& path, QString* error);
// Replaces the file at path atomically with the items; false and *error when that failed.
bool save(const QString& path, const QStringList& items, QString* error);

}  // namespace ListFile
