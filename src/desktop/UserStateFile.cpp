#include "desktop/UserStateFile.h"

#include <QStringDecoder>

namespace UserStateFile {

bool readText(const QString& base, const QString& relative, UserFiles::Content* content,
              QString* error) {
    *content = UserFiles::read(base, relative);
    QString reason;
    if (content->state == UserFiles::Content::State::Refused ||
        content->state == UserFiles::Content::State::Failed)
        reason = content->error;
    else if (!isText(content->bytes))
        reason = QStringLiteral("%1/%2 is not a text file; it was left alone.").arg(base, relative);
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

bool isText(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

}  // namespace UserStateFile
