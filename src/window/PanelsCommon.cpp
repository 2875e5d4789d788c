#include "window/PanelsCommon.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTreeWidget>

#include "window/LabelButton.h"
#include "window/PanelsWrappingCheckBox.h"

namespace Panels {

QPalette windowPalette() {
    // Light, dark, mid and shadow follow from the button and window colours, and so does the
    // text: black on a light window.
    QPalette palette(kPanelGrey, kPanelGrey);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, QColor(0xF2, 0xF2, 0xF2));
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
        palette.setColor(group, QPalette::PlaceholderText, QColor(0x6E, 0x6E, 0x6E));
        palette.setColor(group, QPalette::Highlight, QColor(0x1F, 0x4E, 0x7A));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, QColor(0x1F, 0x4E, 0x7A));
        palette.setColor(group, QPalette::BrightText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Base, kPanelGrey);
    return palette;
}

namespace {

constexpr qreal kTitlePoints = 10.0;
constexpr qreal kSubtitlePoints = 8.0;
constexpr qreal kSmallestSubtitlePoints = 7.0;

void paintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Shrinks the label's font in half points until its text fits `width`; a text that still does
// not fit wraps instead.
void fitText(QLabel* label, qreal points, int width) {
    QFont font = label->font();
    font.setPointSizeF(points);
    while (QFontMetrics(font).horizontalAdvance(label->text()) > width &&
           font.pointSizeF() > kSmallestSubtitlePoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
    label->setWordWrap(QFontMetrics(font).horizontalAdvance(label->text()) > width);
}

QFrame* makeLine(QWidget* parent, const QString& name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setGeometry(0, 0, 1, 1);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    paintBackground(line, Qt::white);
    line->hide();
    return line;
}

}  // namespace

QWidget* makePanel(QWidget* host, WindowPanel which, const QString& title,
                   const QString& subtitle) {
    const int index = indexOf(which);
    auto* panel = new QWidget(host);
    panel->setObjectName(QStringLiteral("pctInfo(%1)").arg(index));
    panel->setGeometry(kPanelArea);
    panel->setFixedSize(kPanelArea.size());
    panel->setAccessibleName(title.trimmed());
    paintBackground(panel, kPanelGrey);

    auto* strip = new QFrame(panel);
    strip->setObjectName(QStringLiteral("shpHeader(%1)").arg(index));
    strip->setGeometry(0, 0, kPanelArea.width(), kHeaderHeight);
    paintBackground(strip, Qt::white);

    const int textWidth = kPanelArea.width() - 2 * kBodyMargin;
    auto* heading = new QLabel(title, strip);
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName(QStringLiteral("lblHeading(%1)").arg(index));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(kTitlePoints);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    setTextColour(heading, kHeadingGrey);
    heading->setGeometry(kBodyMargin, 3, textWidth, QFontMetrics(headingFont).height());

    auto* subHeading = new QLabel(subtitle, strip);
    subHeading->setTextFormat(Qt::PlainText);
    subHeading->setObjectName(QStringLiteral("lblSubHeading(%1)").arg(index));
    setTextColour(subHeading, kHeadingGrey);
    fitText(subHeading, kSubtitlePoints, textWidth);
    const int subTop = heading->geometry().bottom() + 1;
    subHeading->setGeometry(kBodyMargin, subTop, textWidth, kHeaderHeight - subTop - 1);
    subHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return panel;
}

void setBodyMargins(QWidget* panel) {
    if (QLayout* layout = panel->layout()) {
        layout->setContentsMargins(kBodyMargin, kHeaderHeight + 8, kBodyMargin, 8);
    }
}

QPixmap svgPixmap(const QString& resource, const QSize& size, const QWidget* widget) {
    const qreal ratio = widget != nullptr ? widget->devicePixelRatioF() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

PictureButton makePictureButton(QWidget* parent, const QString& pictureName,
                                const QString& labelName, const QString& caption, const QSize& size,
                                const QString& art) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(pictureName);
    picture->setPixmap(svgPixmap(art, size, parent));
    picture->setFixedSize(size);
    picture->setAccessibleName(caption.trimmed() + QStringLiteral(" button picture"));

    auto* label = new LabelButton(caption, parent);
    label->setObjectName(labelName);
    label->setFixedSize(size);
    keepPlaceWhenHidden(picture);
    keepPlaceWhenHidden(label);
    return {picture, label};
}

void addPictureButton(QGridLayout* layout, const PictureButton& button, int row, int column,
                      Qt::Alignment alignment) {
    layout->addWidget(button.picture, row, column, alignment);
    layout->addWidget(button.label, row, column, alignment);
}

LabelButton* makeFaceButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new LabelButton(caption, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Plain);
    paintBackground(label, QColor(0xF7, 0xF7, 0xF7));
    setTextColour(label, QColor(0x30, 0x30, 0x30));
    const int width = label->fontMetrics().horizontalAdvance(caption) + 24;
    label->setFixedSize(qMax(width, 80), 24);
    keepPlaceWhenHidden(label);
    return label;
}

void makeLineFrame(QWidget* parent, const LineNames& names, const QWidget* around) {
    for (const QString& name : {names.left, names.right, names.top, names.bottom}) {
        makeLine(parent, name);
    }
    if (QLayout* layout = parent->layout()) {
        layout->activate();
    }
    const QRect rect = around->geometry();
    const auto place = [parent](const QString& name, const QRect& geometry, const QColor& colour) {
        if (auto* line = parent->findChild<QFrame*>(name, Qt::FindDirectChildrenOnly)) {
            line->setGeometry(geometry);
            paintBackground(line, colour);
            line->raise();
        }
    };
    const int left = rect.left();
    const int top = rect.top();
    const int width = rect.width();
    const int height = rect.height();
    place(names.left, QRect(left, top, 1, height), Qt::white);
    place(names.right, QRect(left + width - 1, top, 1, height), kHeadingGrey);
    place(names.top, QRect(left, top, width, 1), Qt::white);
    place(names.bottom, QRect(left, top + height - 1, width, 1), kHeadingGrey);
}

WrappingCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption,
                               bool checked) {
    auto* box = new WrappingCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption,
                         bool checked) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setChecked(checked);
    return option;
}

QPushButton* makeCommandButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Room for the longest caption the button will carry, plus its bevel.
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(shown) + 24);
    return button;
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QString& accessibleName,
                       bool password) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    if (password) {
        box->setEchoMode(QLineEdit::Password);
    }
    return box;
}

QLabel* makeText(QWidget* parent, const QString& name, const QString& text, bool wrap) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    label->setWordWrap(wrap);
    return label;
}

QTreeWidget* makeListView(QWidget* parent, const QString& name, const QStringList& columns,
                          const QString& spoken) {
    auto* view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setColumnCount(static_cast<int>(columns.size()));
    view->setHeaderLabels(columns);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAccessibleName(spoken);
    return view;
}

void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

}  // namespace Panels
