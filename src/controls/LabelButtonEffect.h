#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "controls/basControl.h"

class QWidget;

// Gives a label the button look of basControl: raised while the pointer moves over it, sunken
// from a mouse press on it until the next move. The click itself stays with the label. Owned by
// the label; turns on mouse tracking there.
class LabelButtonEffect : public QObject {
  public:
    // The frame goes around label when useLabel is true, else around picture.
    LabelButtonEffect(QWidget* label, QWidget* picture, bool useLabel,
                      const basControl::LineFrame& frame);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_label;
    QPointer<QWidget> m_picture;
    bool m_useLabel;
    basControl::LineFrame m_frame;
};

// Hides frames while the pointer moves over the bare background of a widget: not over any of
// its child controls (controls that let the mouse through, such as the lines, do not count).
// Owned by the background; turns on mouse tracking there.
class FrameHider : public QObject {
  public:
    FrameHider(QWidget* background, const QList<basControl::LineFrame>& frames);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_background;
    QList<basControl::LineFrame> m_frames;
};
