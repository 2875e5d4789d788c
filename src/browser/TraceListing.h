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

// A row or a setting of a store, named as the user knows it.
inline TraceEntry rowEntry(const QString& what, const QString& survives = QString()) {
    return {what, -1, false, survives};
}

// A saved form entry: its field and the value typed into it.
inline TraceEntry formEntry(const QString& field, const QString& value) {
    return rowEntry(QStringLiteral("form field \"%1\": %2").arg(field, value));
}

// Text typed into an address bar that brings an address back; kind says what keeps it
// ("shortcut", "address bar text").
inline TraceEntry typedTextEntry(const QString& kind, const QString& text, const QString& address) {
    return rowEntry(QStringLiteral("%1 \"%2\" → %3").arg(kind, text, address));
}
