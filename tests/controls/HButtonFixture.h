#pragma once

#include <QFocusEvent>
#include <QImage>
#include <QPalette>
#include <QRect>

#include "controls/HButton.h"

// Colours that tell every system colour apart on a painted button.
namespace colours {
inline const QColor highlight(250, 0, 0);     // 3D highlight
inline const QColor light(0, 250, 0);         // 3D light
inline const QColor shadow(0, 0, 250);        // button shadow
inline const QColor darkShadow(250, 250, 0);  // 3D dark shadow
inline const QColor face(200, 200, 200);      // button face, the back colour
inline const QColor text(20, 20, 20);         // button text
inline const QColor fore(0, 120, 120);
inline const QColor hover(120, 0, 120);

// The colour a letter of a test table stands for.
inline QColor byLetter(QChar letter) {
    switch (letter.toLatin1()) {
        case 'H':
            return highlight;
        case 'L':
            return light;
        case 'S':
            return shadow;
        case 'K':
            return darkShadow;
        case 'T':
            return text;
        default:
            return face;
    }
}
}  // namespace colours

inline QPalette systemPalette() {
    QPalette palette;
    palette.setColor(QPalette::Light, colours::highlight);
    palette.setColor(QPalette::Midlight, colours::light);
    palette.setColor(QPalette::Dark, colours::shadow);
    palette.setColor(QPalette::Shadow, colours::darkShadow);
    palette.setColor(QPalette::Button, colours::face);
    palette.setColor(QPalette::ButtonText, colours::text);
    return palette;
}

// A button with the test palette and a crisp font, so that painted pixels carry exact colours.
inline void prepare(HButton& button, QSize size) {
    button.setPalette(systemPalette());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    button.setFont(font);
    button.resize(size);
}

inline void giveFocus(HButton& button) {
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&button, &focusIn);
}

inline QImage painted(HButton& button) {
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel of colour inside area; empty when there is none.
inline QRect inkOf(const QImage& image, const QColor& colour, const QRect& area) {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}
