#pragma once

#include <QString>

// The text of the status bar's "lastscan" panel for a last-scan stamp.
inline QString lastScanText(const QString& stamp) {
    return QStringLiteral("Last scan on ") + stamp;
}
