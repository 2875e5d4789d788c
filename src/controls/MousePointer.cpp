#include "controls/MousePointer.h"

#include <array>

std::optional<QCursor> mousePointerCursor(qint16 pointer, const QPixmap& icon) {
    constexpr qint16 kCustom = 99;
    static constexpr std::array<Qt::CursorShape, 16> kShapes = {
        Qt::ArrowCursor,  // 0, not used: the default
        Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,   Qt::ArrowCursor,
        Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
        Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,    Qt::ForbiddenCursor,
        Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    if (pointer == kCustom) {
        return icon.isNull() ? std::nullopt : std::optional<QCursor>(QCursor(icon));
    }
    if (pointer <= 0 || pointer >= static_cast<qint16>(kShapes.size())) {
        return std::nullopt;
    }
    return QCursor(kShapes[static_cast<std::size_t>(pointer)]);
}
