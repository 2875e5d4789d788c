#pragma once

#include <QLabel>

// A text label that works as a button: most buttons of the main window are labels lying on a
// button picture. It reports a click (left press and release inside it, or Space / Enter when it
// has the focus), and, for the raised and sunken frame drawn around it, every mouse movement
// over it and every press. Screen readers see it as a push button.
class LabelButton : public QLabel {
    Q_OBJECT
  public:
    explicit LabelButton(const QString& text, QWidget* parent = nullptr);

  public slots:
    // Emits clicked() as a user's click would (also the accessible press action).
    void click();

  signals:
    void clicked();
    void pressed();
    void hovered();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_leftPressed = false;
};
