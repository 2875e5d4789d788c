#include "settings/ProductWebSite.h"

#include "platform/ProfileFile.h"

ProductWebSite::ProductWebSite(QString programFolder) : m_programFolder(std::move(programFolder)) {}

QString ProductWebSite::address() const {
    const QString stored = ProfileFile::read(m_programFolder + '/' + FileName,
                                             QStringLiteral("Product"), QStringLiteral("WebSite"));
    return stored.isEmpty() ? QString(Default) : stored;
}

QUrl ProductWebSite::link() const {
    const QUrl url = QUrl::fromUserInput(address());
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QUrl();
    return url;
}
