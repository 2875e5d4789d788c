#include "desktop/RememberedLists.h"

namespace {

void note(QString* errors, const QString& error) {
    if (errors && !error.isEmpty())
        *errors += (errors->isEmpty() ? QString() : QStringLiteral("\n")) + error;
}

}  // namespace

RememberedLists::RememberedLists(QList<RememberedList*> lists) : m_lists(std::move(lists)) {}

std::optional<QStringList> RememberedLists::entries(QString* error) const {
    std::optional<QStringList> all;
    for (const RememberedList* list : m_lists) {
        QString listError;
        const std::optional<QStringList> entries = list->entries(&listError);
        note(error, listError);
        if (!entries)
            continue;
        if (!all)
            all.emplace();
        for (const QString& entry : *entries)
            if (!all->contains(entry))
                *all << entry;
    }
    return all;
}

bool RememberedLists::clear(QString* error) {
    bool cleared = true;
    for (RememberedList* list : m_lists) {
        QString listError;
        if (!list->clear(&listError)) {
            cleared = false;
            note(error, listError);
        }
    }
    return cleared;
}

bool RememberedLists::remove(const QString& entry, QString* error) {
    bool removed = true;
    for (RememberedList* list : m_lists) {
        QString listError;
        if (!list->remove(entry, &listError)) {
            removed = false;
            note(error, listError);
        }
    }
    return removed;
}
