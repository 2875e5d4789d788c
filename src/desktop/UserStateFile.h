#pragma once

#include <QByteArray>
#include <QString>

#include "desktop/UserFiles.h"

// A file in which a desktop program keeps a list of what the user did (a run history, remembered
// searches), reached as UserFiles reaches the user's files: below one of the user's base folders,
// no symbolic link followed at or below it, changes replaced atomically.
namespace UserStateFile {

// Reads base/relative as text. False with *error when something is there that must be left
// alone: a link or anything but a regular file, a file that could not be read, or one that is no
// text its program writes (damaged). A missing file reads as Missing.
bool readText(const QString& base, const QString& relative, UserFiles::Content* content,
              QString* error);

// Whether bytes are text a program writing UTF-8 could have written: valid UTF-8 without NUL.
bool isText(const QByteArray& bytes);

}  // namespace UserStateFile
