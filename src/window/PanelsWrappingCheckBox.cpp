#include "window/PanelsWrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {
constexpr int kCaptionFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
constexpr int kNarrowestCaption = 120;
}  // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::captionIndent() const {
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this) + 1;
}

int WrappingCheckBox::firstRowHeight() const {
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return qMax(indicator, fontMetrics().height()) + 2;
}

QRect WrappingCheckBox::captionRect(int width) const {
    const int indent = captionIndent();
    const int top = (firstRowHeight() - fontMetrics().height()) / 2;
    const int available = qMax(1, width - indent - 2);
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, available, 100000), kCaptionFlags, text());
    return QRect(indent, top, available, bounds.height());
}

QSize WrappingCheckBox::sizeHint() const {
    const int oneLine = fontMetrics().horizontalAdvance(text()) + captionIndent() + 4;
    return QSize(oneLine, firstRowHeight());
}

QSize WrappingCheckBox::minimumSizeHint() const {
    const int width = captionIndent() + kNarrowestCaption;
    return QSize(width, heightForWidth(width));
}

int WrappingCheckBox::heightForWidth(int width) const {
    const QRect caption = captionRect(width);
    return qMax(firstRowHeight(), caption.bottom() + 2);
}

void WrappingCheckBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    option.state &= ~QStyle::State_HasFocus;
    option.text.clear();
    option.rect = QRect(0, 0, captionIndent(), firstRowHeight());
    painter.drawControl(QStyle::CE_CheckBox, option);

    const QRect caption = captionRect(width());
    painter.drawItemText(caption, kCaptionFlags, palette(), isEnabled(), text(),
                         QPalette::WindowText);
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect =
            fontMetrics().boundingRect(caption, kCaptionFlags, text()).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}
