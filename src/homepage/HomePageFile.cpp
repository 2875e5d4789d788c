#include "homepage/HomePageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/stat.h>

#include "fs/AtomicFile.h"
#include "platform/RegularFile.h"

Q_LOGGING_CATEGORY(lcHomePageFile, "dorvane.homepage", QtInfoMsg)

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

QString HomePageFile::GetHomeUrlFromFile(QString* error) const {
    if (!createWhenMissing())
        return QString();
    const RegularFileContent content = readRegularFile(m_path);
    if (!content.isRead()) {
        // A dangling link reads as nothing, silently.
        qCInfo(lcHomePageFile) << "cannot read" << m_path << content.error;
        if (error != nullptr && content.state == RegularFileContent::State::Unreadable)
            *error = content.error;
        return QString();
    }
    return addressFromText(content.bytes);
}

bool HomePageFile::WriteHomeUrlToFile(const QString& sHomeURL, QString* error) const {
    QString reason;
    struct stat info {};
    const bool present = ::lstat(QFile::encodeName(m_path).constData(), &info) == 0;
    if (present && !S_ISREG(info.st_mode)) {
        reason = S_ISLNK(info.st_mode)
                     ? QStringLiteral("%1 is a symbolic link and is left as it is.").arg(m_path)
                     : QStringLiteral("%1 is not a regular file.").arg(m_path);
    } else if (const RegularFileContent old =
                   present ? readRegularFile(m_path) : RegularFileContent();
               old.state == RegularFileContent::State::Unreadable) {
        // A file we may not read keeps its mode in a replacement, which we could not read
        // either; it stays as the user made it.
        reason = old.error;
    } else {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (writeFileAtomically(m_path, sHomeURL.toUtf8(), &reason))
            return true;
    }
    qCInfo(lcHomePageFile) << "cannot write" << m_path << reason;
    if (error != nullptr)
        *error = reason;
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
