#pragma once

#include <QList>
#include <QString>

#include "browser/StoreOutcome.h"

// One thing a clean would remove from a store of a browser profile, or change in it.
struct TraceEntry {
    QString what;         // as the user knows it: an address, a form entry, a setting, a file
    qint64 bytes = -1;    // a file's size; -1 for a row or a setting
    bool isFile = false;  // what is the file's path
    QString survives;     // what of it stays (its bookmark, its other visits), or empty
};

// What a clean of one store of one profile would do, read without changing anything: the
// entries that would go when the outcome is Changed; otherwise the store would be left as it is
// (BrowserRunning, UnknownSchema, Failed) or is not there (Absent).
struct TraceListing {
    StoreOutcome outcome = StoreOutcome::Changed;
    QList<TraceEntry> entries;
    QString why;  // for an outcome that leaves the store: a more exact reason, or empty
};

// How a saved form entry is named: its field and the value typed into it.
inline QString formEntryText(const QString& field, const QString& value) {
    return QStringLiteral("form field \"%1\": %2").arg(field, value);
}
