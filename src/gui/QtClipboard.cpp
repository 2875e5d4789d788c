#include "gui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

bool holdsData(const QClipboard& clipboard, QClipboard::Mode mode) {
    const QMimeData* data = clipboard.mimeData(mode);
    return data != nullptr && !data->formats().isEmpty();
}

}  // namespace

bool QtClipboard::clear(QString* whyNot) {
    if (!qGuiApp) {
        *whyNot = QStringLiteral("there is no display connection");
        return false;
    }
    const QString platform = m_platform.isEmpty() ? QGuiApplication::platformName() : m_platform;
    QClipboard* clipboard = QGuiApplication::clipboard();
    QList<QClipboard::Mode> modes{QClipboard::Clipboard};
    if (clipboard->supportsSelection())
        modes << QClipboard::Selection;
    for (const QClipboard::Mode mode : modes)
        clipboard->clear(mode);
    // The display server's answer arrives as events; until then Qt may still show the old
    // content. So does the focus coming back to the window from a question just closed.
    QGuiApplication::sync();
    if (platform.startsWith(QLatin1String("wayland")) &&
        QGuiApplication::focusWindow() == nullptr) {
        *whyNot = QStringLiteral(
            "on Wayland only the window in front may change the clipboard, "
            "and Dorvane's window was not in front");
        return false;
    }
    for (const QClipboard::Mode mode : modes) {
        if (holdsData(*clipboard, mode)) {
            *whyNot = QStringLiteral("the desktop kept what it held");
            return false;
        }
    }
    return true;
}
