#pragma once

#include <QCheckBox>

// A check box whose caption wraps onto further lines when the box is narrower than the caption,
// so that the long category captions stay whole inside the narrow panels. The caption text is
// unchanged (text() is the caption as given); only its drawing wraps.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    int captionIndent() const;
    int firstRowHeight() const;
    QRect captionRect(int width) const;
};
