#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPalette;

// The look of a self-drawn button: out (normal), over (pointer over it or focused) and down
// (pressed). None is the state before the first drawing, drawn as out.
enum class HButtonState { None, Out, Over, Down };

// The platform's 3D colours, taken from the palette (active group, so that the look does not
// change with the window's activation): highlight = Light, light = Midlight, shadow = Dark,
// dark shadow = Shadow, button text = ButtonText.
struct SystemColours {
    QColor highlight;
    QColor light;
    QColor shadow;
    QColor darkShadow;
    QColor buttonText;

    static SystemColours fromPalette(const QPalette& palette);
};

// Everything a button's picture depends on.
struct HButtonLook {
    HButtonState state = HButtonState::Out;
    bool focusShown = false;
    bool enabled = true;
    bool alwaysBox = false;
    bool darkBorder = false;
    bool smallBorder = false;
    bool hoverBorder = true;
    int textPosition = 0;
    QString caption;
    QFont font;
    QColor backColor;
    QColor foreColor;
    QColor hoverColor;
    QPixmap picture;
    QPixmap overPicture;
    QPixmap downPicture;
    SystemColours system;
};

// Where the caption (top-left corner of its text box) and the picture go; picture is empty when
// only the caption is drawn.
struct HButtonPlacement {
    QPoint caption;
    QRect picture;
    QPixmap chosen;
};

HButtonPlacement placeHButtonContent(const HButtonLook& look, QSize size);

// Draws the whole button: background, content, focus rectangle, border.
void paintHButton(QPainter& painter, QSize size, const HButtonLook& look);
