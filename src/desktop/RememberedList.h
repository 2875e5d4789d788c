#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A list a desktop program keeps of what the user did (commands run, searches made), wherever it
// keeps it. A program that keeps no such list (not installed, never used) has no entries, and
// clearing it succeeds without doing anything.
class RememberedList {
  public:
    virtual ~RememberedList() = default;

    // The entries, newest first where the program orders them; nothing when the program keeps
    // no such list here. *error (optional) is set when the list is there but could not be read
    // (it is then left alone); the answer is then nothing too.
    virtual std::optional<QStringList> entries(QString* error = nullptr) const = 0;
    // Empties the list; false with *error when it could not, the list then left as it was.
    virtual bool clear(QString* error) = 0;
    // Removes every entry equal to entry; a missing entry is no failure.
    virtual bool remove(const QString& entry, QString* error) = 0;
};
