#include "desktop/VlcSettings.h"

#include <QRegularExpression>

namespace VlcSettings {

std::optional<QByteArray> withRecentPlay(const QByteArray& vlcrc, bool on) {
    if (vlcrc.contains('\0'))
        return std::nullopt;
    const QByteArray setting = QByteArray("qt-recentplay=") + (on ? "1" : "0");
    static const QRegularExpression option(
        QStringLiteral("^[ \\t]*#?[ \\t]*qt-recentplay[ \\t]*=[^\\r\\n]*"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression section(QStringLiteral("^[ \\t]*\\[qt\\][^\\n]*(\\n|$)"),
                                            QRegularExpression::MultilineOption);
    // Latin-1 keeps every byte as one character, so offsets are byte offsets.
    const QString text = QString::fromLatin1(vlcrc);
    if (const QRegularExpressionMatch found = option.match(text); found.hasMatch())
        return vlcrc.left(found.capturedStart()) + setting + vlcrc.mid(found.capturedEnd());
    if (const QRegularExpressionMatch found = section.match(text); found.hasMatch()) {
        const QByteArray head = vlcrc.left(found.capturedEnd());
        return head + (head.endsWith('\n') ? "" : "\n") + setting + '\n' +
               vlcrc.mid(found.capturedEnd());
    }
    QByteArray added = vlcrc;
    if (!added.isEmpty() && !added.endsWith('\n'))
        added += '\n';
    return added + "[qt] # Qt interface\n" + setting + '\n';
}

}  // namespace VlcSettings
