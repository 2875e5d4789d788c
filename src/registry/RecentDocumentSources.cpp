#include "registry/RecentDocumentSources.h"

namespace {

ListSource::State stateOf(RecentlyUsedFile::State state) {
    switch (state) {
        case RecentlyUsedFile::State::Missing:
            return ListSource::State::Missing;
        case RecentlyUsedFile::State::Read:
            return ListSource::State::Read;
        case RecentlyUsedFile::State::Damaged:
            break;
    }
    return ListSource::State::Damaged;
}

ProvidedValue textValue(const QString& text) {
    return {text, Registry::REG_SZ, Registry::textData(text)};
}

}  // namespace

GtkRecentSource::GtkRecentSource(const QString& dataHome, Filter filter)
    : m_file(dataHome), m_filter(std::move(filter)) {}

ListSource::State GtkRecentSource::read(QList<ProvidedValue>* entries, QString* error) {
    // The entries straight from the walk: a long list is not held twice, as bookmarks and as
    // values.
    QList<ProvidedValue> found;
    const RecentlyUsedFile::State state = m_file.visit(
        [&](const RecentBookmarks::Bookmark& bookmark) {
            if (!m_filter || m_filter(bookmark))
                found.append(textValue(bookmark.href));
            return true;
        },
        error);
    const bool any = state == RecentlyUsedFile::State::Read && !found.isEmpty();
    if (any)
        entries->append(std::move(found));
    // A program that never wrote into the file keeps no list there.
    if (m_filter && !any && state == RecentlyUsedFile::State::Read)
        return State::Missing;
    return stateOf(state);
}

bool GtkRecentSource::isPresent() {
    QString error;
    bool any = false;
    const RecentlyUsedFile::State state = m_filter
                                              ? m_file.visit(
                                                    [&](const RecentBookmarks::Bookmark& bookmark) {
                                                        any = m_filter(bookmark);
                                                        return !any;
                                                    },
                                                    &error)
                                              : m_file.presence();
    return state == RecentlyUsedFile::State::Damaged ||
           (state == RecentlyUsedFile::State::Read && (!m_filter || any));
}

bool GtkRecentSource::removeWhere(const Pick& pick, QString* error) {
    return m_file.removeWhere(
        [&](const RecentBookmarks::Bookmark& bookmark) {
            return (!m_filter || m_filter(bookmark)) && pick(bookmark.href);
        },
        error);
}

KdeRecentSource::KdeRecentSource(const QString& dataHome) : m_documents(dataHome) {}

QString KdeRecentSource::nameOf(const KdeRecentDocuments::Document& document) {
    return document.url.isEmpty() ? document.fileName : document.url;
}

ListSource::State KdeRecentSource::read(QList<ProvidedValue>* entries, QString* error) {
    QList<KdeRecentDocuments::Document> documents;
    const KdeRecentDocuments::State state = m_documents.read(&documents, error);
    for (const KdeRecentDocuments::Document& document : documents)
        entries->append(textValue(nameOf(document)));
    switch (state) {
        case KdeRecentDocuments::State::Missing:
            return State::Missing;
        case KdeRecentDocuments::State::Read:
            return State::Read;
        case KdeRecentDocuments::State::Damaged:
            break;
    }
    return State::Damaged;
}

bool KdeRecentSource::removeWhere(const Pick& pick, QString* error) {
    return m_documents.removeWhere(
        [&](const KdeRecentDocuments::Document& document) { return pick(nameOf(document)); },
        error);
}
