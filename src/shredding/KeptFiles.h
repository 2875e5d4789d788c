#pragma once

#include <QList>
#include <QString>

#include "shredding/FileShredder.h"

// The files a series of shreds ("Delete Now", a search's clean, a clean run's sweep) left
// with their content on disk, so that the user is told which ones, and never that they were
// destroyed.
class KeptFiles {
  public:
    struct Entry {
        QString path;
        KeptReason reason;
    };

    // Notes the path when the shred left its content on disk.
    void note(const QString& path, const ShredResult& result);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }

    // The lines that tell the user, for the status box and the closing message: a heading,
    // then each path with the reason; a long list is cut short with the number left out.
    // Empty when every file was destroyed.
    QString report() const;

    static QString reasonText(KeptReason reason);

  private:
    QList<Entry> m_entries;
};
