#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include "views/WindowPanel.h"

class LabelButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;
class WrappingCheckBox;

// Building blocks shared by the panels of the main window: the panel with its header strip,
// the label buttons on their button pictures, the lines of the raised / sunken frame and the
// plain controls, each created with its objectName.
namespace Panels {

inline const QColor kPanelGrey{0xE0, 0xE0, 0xE0};
inline const QColor kHeadingGrey{0x80, 0x80, 0x80};

// The one palette the window and the login draw with, whatever the desktop's theme: their
// backgrounds are the program's own light colours, so their texts must be its own dark ones.
QPalette windowPalette();

// Designed sizes are in twips; 15 twips make one pixel.
constexpr int twips(int value) {
    return (value + 7) / 15;
}

// The panel area of the window and the height of a panel's white header strip.
inline const QRect kPanelArea{twips(2520), twips(930), twips(5355), twips(4485)};
constexpr int kHeaderHeight = twips(615);
constexpr int kBodyMargin = 10;

// The panel pctInfo(n) on `host` with its header strip: a white shape shpHeader(n) carrying
// the bold grey title lblHeading(n) and the smaller grey subtitle lblSubHeading(n). The panel
// gets no layout; the caller lays out the area below the strip.
QWidget* makePanel(QWidget* host, WindowPanel which, const QString& title, const QString& subtitle);

// Margins that keep a panel layout below the header strip.
void setBodyMargins(QWidget* panel);

// A picture from the program's SVG art, drawn at `size` for the screen of `widget`.
QPixmap svgPixmap(const QString& resource, const QSize& size, const QWidget* widget);

struct PictureButton {
    QLabel* picture;
    LabelButton* label;
};

inline constexpr const char* kButtonArt = ":/button.svg";

// A label button lying on its button picture, both children of `parent` with the same size; the
// caller puts both into the same layout cell (addPictureButton) so that they share a rectangle.
PictureButton makePictureButton(QWidget* parent, const QString& pictureName,
                                const QString& labelName, const QString& caption, const QSize& size,
                                const QString& art = kButtonArt);
void addPictureButton(QGridLayout* layout, const PictureButton& button, int row, int column,
                      Qt::Alignment alignment = {});

// A label button without a picture: a flat white face with a thin border.
LabelButton* makeFaceButton(QWidget* parent, const QString& name, const QString& caption);

// The four lines of a raised / sunken frame, hidden until the mouse reaches a label button.
struct LineNames {
    QString left;
    QString right;
    QString top;
    QString bottom;
};
// Creates the lines as hidden children of `parent`, lying on the edges of `around` in their
// raised colours (the parent's layout is settled first, so that `around` has its place).
void makeLineFrame(QWidget* parent, const LineNames& names, const QWidget* around);

WrappingCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption,
                               bool checked = false);
QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption,
                         bool checked = false);
QPushButton* makeCommandButton(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QString& accessibleName,
                       bool password = false);
// A list view in report style with the given column headings; `spoken` is its accessible name.
QTreeWidget* makeListView(QWidget* parent, const QString& name, const QStringList& columns,
                          const QString& spoken);
// A plain text label; `name` may be empty for captions nobody addresses.
QLabel* makeText(QWidget* parent, const QString& name, const QString& text, bool wrap = false);

// Keeps a control's place in its layout while it is hidden, so that showing and hiding it
// (a message, a button during a search) never moves its neighbours.
void keepPlaceWhenHidden(QWidget* widget);

}  // namespace Panels
