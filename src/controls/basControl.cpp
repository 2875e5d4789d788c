#include "controls/basControl.h"

#include <QPalette>
#include <QWidget>

namespace basControl {

namespace {

QWidget* line(const QObject* root, const QString& name) {
    return root->findChild<QWidget*>(name);
}

void colour(QWidget* line, const QColor& colour) {
    if (!line) {
        return;
    }
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
}

// A line control from one end point to the other, both included, so that the four lines meet at
// the corners.
void place(QWidget* line, QPoint from, QPoint to) {
    if (line) {
        line->setGeometry(QRect(from, to).normalized());
    }
}

void show(QWidget* line) {
    if (line) {
        line->raise();
        line->show();
    }
}

// The source's rectangle in the coordinates of the widget that holds the lines.
QRect rectangleFor(const QWidget* source, const QWidget* container) {
    const QWidget* parent = source->parentWidget();
    if (!container || !parent || parent == container) {
        return source->geometry();
    }
    return QRect(container->mapFromGlobal(parent->mapToGlobal(source->pos())), source->size());
}

const QWidget* containerOf(const LineFrame& frame) {
    for (const QWidget* line : {frame.LeftLine, frame.RightLine, frame.TopLine, frame.BottomLine}) {
        if (line) {
            return line->parentWidget();
        }
    }
    return nullptr;
}

}  // namespace

LineFrame findLineFrame(const QObject* root, const QString& left, const QString& right,
                        const QString& top, const QString& bottom) {
    return {line(root, left), line(root, right), line(root, top), line(root, bottom)};
}

void ShowRaisedFrame(QWidget* picture, const LineFrame& frame, bool useLabel, QWidget* label) {
    const QWidget* source = useLabel ? label : picture;
    if (!source) {
        return;
    }
    const QRect r = rectangleFor(source, containerOf(frame));
    const int left = r.x();
    const int top = r.y();
    const int width = r.width();
    const int height = r.height();
    place(frame.LeftLine, {left, top}, {left, top + height});
    place(frame.RightLine, {left + width, top}, {left + width, top + height});
    place(frame.TopLine, {left, top}, {left + width, top});
    place(frame.BottomLine, {left, top + height}, {left + width, top + height});
    colour(frame.TopLine, kLightEdge);
    colour(frame.LeftLine, kLightEdge);
    colour(frame.BottomLine, kDarkEdge);
    colour(frame.RightLine, kDarkEdge);
    // Raised in this order, the dark lines own the far corners, as in a 3D edge.
    show(frame.LeftLine);
    show(frame.TopLine);
    show(frame.RightLine);
    show(frame.BottomLine);
}

void ShowPressedFrame(const LineFrame& frame) {
    colour(frame.TopLine, kDarkEdge);
    colour(frame.LeftLine, kDarkEdge);
    colour(frame.BottomLine, kLightEdge);
    colour(frame.RightLine, kLightEdge);
}

void HideFrame(const LineFrame& frame) {
    for (QWidget* line : {frame.LeftLine, frame.RightLine, frame.TopLine, frame.BottomLine}) {
        if (line) {
            line->hide();
        }
    }
}

QColor lineColour(const QWidget* line) {
    return line->palette().color(QPalette::Window);
}

}  // namespace basControl
