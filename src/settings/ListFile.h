#pragma once

#include <QString>
#include <QStringList>

// A list file: one item per line, UTF-8, lines ended by CR LF (LF alone is read too).
namespace ListFile {

// The items of the file at path. A missing file gives no items and no error; a file that
// exists but cannot be read sets *error and gives no items.
QStringList load(const QString& path, QString* error);
// Replaces the file at path atomically with the items; false and *error when that failed.
bool save(const QString& path, const QStringList& items, QString* error);

}  // namespace ListFile
