#include "browser/LeftAloneStores.h"

#include "browser/BrowserProfiles.h"

QString LeftAloneStores::Entry::reasonText() const {
    return reason.isEmpty() ? leftAloneReason(why) : reason;
}

bool LeftAloneStores::note(const BrowserProfile& profile, const QString& store,
                           StoreOutcome outcome) {
    return note(profile.folder, store, outcome);
}

bool LeftAloneStores::note(const QString& profileFolder, const QString& store,
                           StoreOutcome outcome) {
    if (outcome == StoreOutcome::Changed || outcome == StoreOutcome::Absent)
        return false;
    m_entries.append({profileFolder, store, outcome, {}});
    return true;
}

QString LeftAloneStores::recordStore(const BrowserRecordLeftAlone& record) {
    return QStringLiteral("The profile list \"%1\"").arg(record.file);
}

bool LeftAloneStores::note(const BrowserRecordLeftAlone& record) {
    const Entry entry{record.folder, recordStore(record), StoreOutcome::Failed, record.why};
    if (m_entries.contains(entry))
        return false;
    m_entries.append(entry);
    return true;
}

QString LeftAloneStores::report() const {
    if (m_entries.isEmpty())
        return QString();
    QString text = QStringLiteral("Left as they were in the browsers:");
    for (const Entry& entry : m_entries)
        text += QStringLiteral("\r\n") + entry.store + QStringLiteral(" of ") +
                entry.profileFolder + QStringLiteral(": ") + entry.reasonText();
    return text;
}
