#pragma once

#include <optional>

#include <QCursor>
#include <QPixmap>

// The pointer shape of a numbered mouse pointer: 0 the default (no cursor of its own), 1 arrow,
// 2 cross, 3 I-beam, 4 icon (an arrow), 5 size, 6 size NE-SW, 7 size N-S, 8 size NW-SE,
// 9 size W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and
// question mark, 15 size all, 99 the custom icon. Unknown numbers and 99 without an icon give the
// default.
std::optional<QCursor> mousePointerCursor(qint16 pointer, const QPixmap& icon);
