#include "controls/HButtonPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace {

// Floor division, also for negative numerators (content wider than the button).
int floorHalf(int value) {
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// A horizontal or vertical line that, like a GDI line, leaves out its end point.
void line(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
    if (from.x() == to.x()) {
        const int first = to.y() > from.y() ? from.y() : to.y() + 1;
        const int last = to.y() > from.y() ? to.y() - 1 : from.y();
        if (from.y() != to.y()) {
            painter.fillRect(from.x(), first, 1, last - first + 1, colour);
        }
    } else if (from.y() == to.y()) {
        const int first = to.x() > from.x() ? from.x() : to.x() + 1;
        const int last = to.x() > from.x() ? to.x() - 1 : from.x();
        painter.fillRect(first, from.y(), last - first + 1, 1, colour);
    }
}

// An unfilled box whose four edges include both corners.
void box(QPainter& painter, int right, int bottom, const QColor& colour) {
    if (right < 0 || bottom < 0) {
        return;
    }
    painter.fillRect(0, 0, right + 1, 1, colour);
    painter.fillRect(0, bottom, right + 1, 1, colour);
    painter.fillRect(0, 0, 1, bottom + 1, colour);
    painter.fillRect(right, 0, 1, bottom + 1, colour);
}

// The dotted focus rectangle from (4, 4) to (width - 4, height - 4), right and bottom excluded.
void focusRectangle(QPainter& painter, QSize size, const QColor& colour) {
    const QRect rect(QPoint(4, 4), QPoint(size.width() - 5, size.height() - 5));
    if (rect.isEmpty()) {
        return;
    }
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) {
            painter.fillRect(x, y, 1, 1, colour);
        }
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
}

struct EdgeColours {
    QColor outerLight;
    QColor outerDark;
    QColor innerLight;
    QColor innerDark;
};

bool reducedBorder(const HButtonLook& look) {
    const bool out = look.state == HButtonState::Out || look.state == HButtonState::None;
    return out && look.hoverBorder;
}

EdgeColours edgeColours(const HButtonLook& look) {
    const SystemColours& c = look.system;
    if (look.state == HButtonState::Down) {
        return {c.darkShadow, c.highlight, c.shadow, c.light};
    }
    if (reducedBorder(look)) {
        return {c.highlight, look.darkBorder ? c.darkShadow : c.shadow, look.backColor,
                look.backColor};
    }
    return {c.highlight, c.darkShadow, c.light, c.shadow};
}

void border(QPainter& painter, QSize size, const HButtonLook& look) {
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    int o = 0;
    int w = right;
    int h = bottom;
    if (look.focusShown || look.alwaysBox) {
        box(painter, right, bottom, look.system.buttonText);
        o = 1;
        w = right - 1;
        h = bottom - 1;
    }
    const EdgeColours e = edgeColours(look);
    const bool down = look.state == HButtonState::Down;
    if (look.smallBorder) {
        if (reducedBorder(look)) {
            return;
        }
        const QColor& lightEdge = down && !look.darkBorder ? e.innerLight : e.outerLight;
        const QColor& darkEdge = down || look.darkBorder ? e.outerDark : e.innerDark;
        line(painter, {o, o}, {o, h}, lightEdge);
        line(painter, {o, o}, {w, o}, lightEdge);
        line(painter, {w, o}, {w, h + 1}, darkEdge);
        line(painter, {o, h}, {w, h}, darkEdge);
        return;
    }
    line(painter, {o, o}, {o, h}, e.outerLight);
    line(painter, {o, o}, {w, o}, e.outerLight);
    line(painter, {w, o}, {w, h + 1}, e.outerDark);
    line(painter, {o, h}, {w, h}, e.outerDark);
    if (reducedBorder(look)) {
        return;
    }
    line(painter, {o + 1, o + 1}, {o + 1, h - 1}, e.innerLight);
    line(painter, {o + 1, o + 1}, {w - 1, o + 1}, e.innerLight);
    line(painter, {w - 1, o + 1}, {w - 1, h}, e.innerDark);
    line(painter, {o + 1, h - 1}, {w - 1, h - 1}, e.innerDark);
}

// The caption is drawn as written: an "&" shows as itself ("Search & Delete Files").
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

// The caption's text box: the advance of its letters by the font's height.
QSize captionSize(const HButtonLook& look) {
    const QFontMetrics metrics(look.font);
    return {metrics.horizontalAdvance(look.caption), metrics.height()};
}

const QPixmap& chosenPicture(const HButtonLook& look) {
    const bool down = look.state == HButtonState::Down;
    const bool over = look.state == HButtonState::Over;
    if (!look.downPicture.isNull() && down) {
        return look.downPicture;
    }
    if (!look.overPicture.isNull() && (over || down)) {
        return look.overPicture;
    }
    return look.picture;
}

void caption(QPainter& painter, QPoint at, QSize text, const HButtonLook& look) {
    painter.setFont(look.font);
    const auto draw = [&](QPoint where, const QColor& colour) {
        painter.setPen(colour);
        painter.drawText(QRect(where, text), kCaptionFlags, look.caption);
    };
    if (!look.enabled) {
        draw(at + QPoint(1, 1), look.system.light);
        draw(at, look.system.shadow);
        return;
    }
    const bool out = look.state == HButtonState::Out || look.state == HButtonState::None;
    draw(at, out ? look.foreColor : look.hoverColor);
}

}  // namespace

SystemColours SystemColours::fromPalette(const QPalette& palette) {
    const auto colour = [&](QPalette::ColorRole role) {
        return palette.color(QPalette::Active, role);
    };
    return {colour(QPalette::Light), colour(QPalette::Midlight), colour(QPalette::Dark),
            colour(QPalette::Shadow), colour(QPalette::ButtonText)};
}

HButtonPlacement placeHButtonContent(const HButtonLook& look, QSize size) {
    const int s = look.state == HButtonState::Down ? 1 : 0;
    const QSize text = captionSize(look);
    const int wp = size.width();
    const int hp = size.height();
    const int tw = text.width();
    const int th = text.height();
    HButtonPlacement placement;
    int x = floorHalf(wp - tw) + s;
    int y = floorHalf(hp - th) + s;
    if (look.picture.isNull() || look.picture.deviceIndependentSize().height() < 1) {
        placement.caption = {x, y};
        return placement;
    }
    placement.chosen = chosenPicture(look);
    const QSize picture = placement.chosen.deviceIndependentSize().toSize();
    const int pw = picture.width();
    const int ph = picture.height();
    int px = floorHalf(wp - pw) + s;
    int py = floorHalf(hp - ph) + s;
    switch (look.textPosition) {
        case 1:
            x = s + floorHalf(wp - tw - pw - 1);
            px = x + tw + 1;
            break;
        case 2:
            px = s + floorHalf(wp - tw - pw - 1);
            x = px + pw + 1;
            break;
        case 3:
            y = s + floorHalf(hp - th - ph - 1);
            py = y + th + 1;
            break;
        case 4:
            py = s + floorHalf(hp - th - ph - 1);
            y = py + ph + 1;
            break;
        default:
            break;
    }
    placement.caption = {x, y};
    placement.picture = QRect(QPoint(px, py), picture);
    return placement;
}

void paintHButton(QPainter& painter, QSize size, const HButtonLook& look) {
    painter.fillRect(QRect(QPoint(0, 0), size), look.backColor);
    const HButtonPlacement placement = placeHButtonContent(look, size);
    if (!placement.picture.isEmpty()) {
        painter.drawPixmap(placement.picture.topLeft(), placement.chosen);
    }
    caption(painter, placement.caption, captionSize(look), look);
    if (look.focusShown) {
        focusRectangle(painter, size, look.system.buttonText);
    }
    border(painter, size, look);
}
