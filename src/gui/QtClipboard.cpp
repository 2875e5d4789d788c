#include "gui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::clear() {
    if (!qGuiApp)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
}
