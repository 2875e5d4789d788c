#include "controls/LabelButtonEffect.h"

#include <QMouseEvent>
#include <QWidget>

LabelButtonEffect::LabelButtonEffect(QWidget* label, QWidget* picture, bool useLabel,
                                     const basControl::LineFrame& frame)
    : QObject(label), m_label(label), m_picture(picture), m_useLabel(useLabel), m_frame(frame) {
    label->setMouseTracking(true);
    label->installEventFilter(this);
}

bool LabelButtonEffect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_label) {
        switch (event->type()) {
            case QEvent::MouseMove:
                basControl::ShowRaisedFrame(m_picture, m_frame, m_useLabel, m_label);
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                basControl::ShowPressedFrame(m_frame);
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

FrameHider::FrameHider(QWidget* background, const QList<basControl::LineFrame>& frames)
    : QObject(background), m_background(background), m_frames(frames) {
    background->setMouseTracking(true);
    background->installEventFilter(this);
}

bool FrameHider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_background && event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!m_background->childAt(position)) {
            for (const basControl::LineFrame& frame : m_frames) {
                basControl::HideFrame(frame);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
