#include "desktop/KdeRecentDocuments.h"

#include "desktop/UserFiles.h"

namespace {

const QString kFolder = QStringLiteral("RecentDocuments");
const QString kSuffix = QStringLiteral(".desktop");

}  // namespace

KdeRecentDocuments::KdeRecentDocuments(const QString& dataHome) : m_dataHome(dataHome) {}

QString KdeRecentDocuments::urlOf(const QByteArray& desktopEntry) {
    bool inEntry = false;
    for (QByteArray line : desktopEntry.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        if (key == "URL" || key == "URL[$e]")
            return QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return {};
}

KdeRecentDocuments::State KdeRecentDocuments::read(QList<Document>* documents,
                                                   QString* error) const {
    documents->clear();
    const UserFiles::Listing listing = UserFiles::list(m_dataHome, kFolder, kSuffix);
    if (listing.state == UserFiles::Content::State::Missing)
        return State::Missing;
    if (listing.state != UserFiles::Content::State::Read) {
        *error = listing.error;
        return State::Damaged;
    }
    for (const QString& name : listing.names) {
        const UserFiles::Content content = UserFiles::read(m_dataHome, kFolder + '/' + name);
        documents->append({name, content.isRead() ? urlOf(content.bytes) : QString()});
    }
    return State::Read;
}

bool KdeRecentDocuments::removeWhere(const std::function<bool(const Document&)>& drop,
                                     QString* error) const {
    QList<Document> documents;
    if (read(&documents, error) == State::Damaged)
        return false;
    bool removedAll = true;
    for (const Document& document : std::as_const(documents)) {
        QString failure;
        if (drop(document) &&
            !UserFiles::remove(m_dataHome, kFolder + '/' + document.fileName, &failure)) {
            *error = failure;
            removedAll = false;
        }
    }
    return removedAll;
}
