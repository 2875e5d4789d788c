#pragma once

#include <QList>
#include <QString>

#include "browser/StoreOutcome.h"

struct BrowserProfile;
struct BrowserRecordLeftAlone;

// The stores of the browsers' profiles that a clean left as they were, and why, so that the user
// is told which ones instead of reading that everything was cleaned.
class LeftAloneStores {
  public:
    struct Entry {
        QString profileFolder;
        QString store;  // what the user knows it as: "history", "form entries", ...
        StoreOutcome why;
        QString reason;  // a more exact reason than why gives, or empty

        bool operator==(const Entry&) const = default;
        // Why it was left, as the user reads it.
        QString reasonText() const;
    };

    // Notes the store unless the outcome left nothing behind (Changed, Absent); true when noted.
    bool note(const BrowserProfile& profile, const QString& store, StoreOutcome outcome);
    bool note(const QString& profileFolder, const QString& store, StoreOutcome outcome);
    // Notes a browser's record that was not read; each once, however many cleaners met it. True
    // when noted now.
    bool note(const BrowserRecordLeftAlone& record);
    // The name a record goes by as a store: "The profile list \"Local State\"".
    static QString recordStore(const BrowserRecordLeftAlone& record);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }

    // A heading, then one line per store with the reason; empty when nothing was left alone.
    QString report() const;

  private:
    QList<Entry> m_entries;
};
