#include "homepage/HomePageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "platform/AtomicFile.h"

Q_LOGGING_CATEGORY(lcHomePageFile, "dorvane.homepage", QtInfoMsg)

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

QString HomePageFile::GetHomeUrlFromFile() const {
    if (!createWhenMissing())
        return QString();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcHomePageFile) << "cannot read" << m_path << file.errorString();
        return QString();
    }
    return addressFromText(file.readAll());
}

bool HomePageFile::WriteHomeUrlToFile(const QString& sHomeURL) const {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (writeFileAtomically(m_path, sHomeURL.toUtf8(), &error))
        return true;
    qCInfo(lcHomePageFile) << "cannot write" << m_path << error;
    return false;
}

QString HomePageFile::addressFromText(const QByteArray& text) {
    qsizetype position = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark
    QString address;
    while (position < text.size() && !isLineEnd(text[position])) {
        qsizetype end = position;
        while (end < text.size() && !isLineEnd(text[end]))
            ++end;
        address = QString::fromUtf8(text.constData() + position, end - position);
        position = end;
        if (position < text.size() && text[position] == '\r')
            ++position;
        if (position < text.size() && text[position] == '\n')
            ++position;
    }
    return address;
}

bool HomePageFile::createWhenMissing() const {
    const QFileInfo info(m_path);
    // A dangling link counts as present: it is left alone, and reading it yields nothing.
    if (info.exists() || info.isSymLink())
        return true;
    return WriteHomeUrlToFile(QString());
}
