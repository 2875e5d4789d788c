#include "browser/ChromiumBookmarks.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "browser/BrowserFiles.h"

namespace {

void collect(const QJsonObject& node, QStringList& addresses) {
    if (node.value(QLatin1String("type")).toString() == QLatin1String("url"))
        addresses.append(node.value(QLatin1String("url")).toString());
    for (const QJsonValue child : node.value(QLatin1String("children")).toArray())
        collect(child.toObject(), addresses);
}

}  // namespace

ChromiumBookmarks::ChromiumBookmarks(QString profileFolder)
    : m_profileFolder(std::move(profileFolder)) {}

std::optional<QStringList> ChromiumBookmarks::addresses() const {
    QStringList addresses;
    for (const char* name : {"Bookmarks", "Account Bookmarks"}) {
        const QString path = m_profileFolder + '/' + QLatin1String(name);
        // A missing file holds no bookmark; anything else in its place may.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            continue;
        QFile file;
        if (!BrowserFiles::openForReading(path, file))
            return std::nullopt;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        const QJsonObject roots = document.object().value(QLatin1String("roots")).toObject();
        if (error.error != QJsonParseError::NoError || roots.isEmpty())
            return std::nullopt;
        for (const QJsonValue root : roots)
            collect(root.toObject(), addresses);
    }
    addresses.removeDuplicates();
    return addresses;
}
