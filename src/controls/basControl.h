#pragma once

#include <QColor>
#include <QString>

class QObject;
class QWidget;

// The raised and sunken look of labels used as buttons: four thin line controls drawn around the
// label, or around the picture it lies on. The windows own the lines and decide when to call.
namespace basControl {

// The four line controls of one frame, in this order. Several buttons of a panel share one.
struct LineFrame {
    QWidget* LeftLine = nullptr;
    QWidget* RightLine = nullptr;
    QWidget* TopLine = nullptr;
    QWidget* BottomLine = nullptr;
};

inline const QColor kLightEdge{0xFF, 0xFF, 0xFF};
inline const QColor kDarkEdge{0x80, 0x80, 0x80};

// The frame whose lines carry these object names below root; a missing line stays null and is
// left alone by the procedures below.
LineFrame findLineFrame(const QObject* root, const QString& left, const QString& right,
                        const QString& top, const QString& bottom);

// Places the lines on the edges of label's rectangle when useLabel is true, else of picture's,
// colours the top and left ones light and the bottom and right ones dark, and shows all four.
// The rectangle is taken in the coordinates of the lines' container.
void ShowRaisedFrame(QWidget* picture, const LineFrame& frame, bool useLabel, QWidget* label);
// Swaps the colours to the sunken look; place and visibility stay.
void ShowPressedFrame(const LineFrame& frame);
void HideFrame(const LineFrame& frame);

// The colour a line is drawn in.
QColor lineColour(const QWidget* line);

}  // namespace basControl
