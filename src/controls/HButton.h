#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QKeySequence>
#include <QPixmap>
#include <QWidget>

#include "controls/HButtonPainter.h"

class PropertyBag;

// A self-drawn push button, as used in the main window's side bar. It draws its caption, an
// optional picture per state, a one- or two-pixel 3D border and a focus frame, and looks out,
// over or down. The caller sets its objectName, geometry, caption and pictures and listens to
// Click.
//
// The pointer is followed with mouse tracking and the leave event instead of a mouse capture:
// while a button is held the toolkit already sends every move to the pressed widget, and a move
// out of it arrives as a leave, which is all a capture was for.
class HButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    // The three colours follow the platform's palette until set; an invalid colour resets them.
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor RESET resetBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor RESET resetForeColor)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE setHoverColor RESET resetHoverColor)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(bool FontStrikethru READ FontStrikethru WRITE setFontStrikethru)
    Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool NoFocus READ NoFocus WRITE setNoFocus)
    Q_PROPERTY(bool AlwaysBox READ AlwaysBox WRITE setAlwaysBox)
    Q_PROPERTY(bool DarkBorder READ DarkBorder WRITE setDarkBorder)
    Q_PROPERTY(bool SmallBorder READ SmallBorder WRITE setSmallBorder)
    Q_PROPERTY(bool HoverBorder READ HoverBorder WRITE setHoverBorder)
    Q_PROPERTY(bool MenuStyle READ MenuStyle WRITE setMenuStyle)
    Q_PROPERTY(qint32 TextPosition READ TextPosition WRITE setTextPosition)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QPixmap OverPicture READ OverPicture WRITE setOverPicture)
    Q_PROPERTY(QPixmap DownPicture READ DownPicture WRITE setDownPicture)
    Q_PROPERTY(qint16 MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)

  public:
    // Caption placement relative to the picture (other values leave both centred).
    enum TextPlacement : qint32 {
        CaptionLeft = 1,
        PictureLeft = 2,
        CaptionAbove = 3,
        PictureAbove = 4,
    };

    explicit HButton(QWidget* parent = nullptr);
    ~HButton() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor BackColor() const;
    void setBackColor(const QColor& colour);
    void resetBackColor() { setBackColor(QColor()); }
    QColor ForeColor() const;
    void setForeColor(const QColor& colour);
    void resetForeColor() { setForeColor(QColor()); }
    QColor HoverColor() const;
    void setHoverColor(const QColor& colour);
    void resetHoverColor() { setHoverColor(QColor()); }
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool on);
    bool FontStrikethru() const { return font().strikeOut(); }
    void setFontStrikethru(bool on);
    float FontSize() const { return static_cast<float>(font().pointSizeF()); }
    // Sizes of zero or less are ignored.
    void setFontSize(float points);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& name);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool on);
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool on);
    bool NoFocus() const { return m_noFocus; }
    void setNoFocus(bool on);
    bool AlwaysBox() const { return m_alwaysBox; }
    void setAlwaysBox(bool on);
    bool DarkBorder() const { return m_darkBorder; }
    void setDarkBorder(bool on);
    bool SmallBorder() const { return m_smallBorder; }
    void setSmallBorder(bool on);
    bool HoverBorder() const { return m_hoverBorder; }
    void setHoverBorder(bool on);
    bool MenuStyle() const { return m_menuStyle; }
    void setMenuStyle(bool on);
    qint32 TextPosition() const { return m_textPosition; }
    void setTextPosition(qint32 position);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    QPixmap OverPicture() const { return m_overPicture; }
    void setOverPicture(const QPixmap& picture);
    QPixmap DownPicture() const { return m_downPicture; }
    void setDownPicture(const QPixmap& picture);
    // 0 the default pointer, 1 to 15 the standard shapes, 99 MouseIcon.
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 pointer);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);

    // Switch to a state and redraw; nothing happens when already there and force is false.
    void setOver(bool force = false);
    void setOut(bool force = false);
    void setDown(bool force = false);
    // Redraws the current state: over stays over, down stays down, anything else becomes out.
    void Refresh();

    // The access key of a caption: Alt with the letter or digit after an "&" ("&Help": Alt+H).
    // The caption is drawn as written, so an "&" before a blank ("Search & Delete") or a doubled
    // "&&" gives none.
    static QKeySequence accessKeyOf(const QString& caption);

    HButtonState state() const { return m_state; }
    // The control has the focus and NoFocus is false.
    bool focusShown() const { return m_focusShown; }
    // What the button draws right now.
    HButtonLook look() const;

    // The saved design: written values differ from their saving defaults, missing ones take
    // their loading defaults. "Font" is read after the single font values and overrides them.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

  signals:
    void Click();
    void MouseEnter();
    void MouseExit();
    void MouseDown();
    // Button is 1 for the left, 2 for the right and 4 for the middle mouse button.
    void MouseUp(int Button);
    // A property was set; name is the property's name.
    void PropertyChanged(const QString& name);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void switchTo(HButtonState state, bool force);
    void changed(const char* name, bool redraw = true);
    void changeFont(const char* name, const std::function<void(QFont&)>& change);
    void applyMousePointer();
    void grabAccessKey();
    bool isInside(QPoint position) const;
    void pointerMoved(QPoint position, Qt::MouseButtons buttons);

    QString m_caption;
    std::optional<QColor> m_backColor;
    std::optional<QColor> m_foreColor;
    std::optional<QColor> m_hoverColor;
    bool m_noFocus = false;
    bool m_alwaysBox = false;
    bool m_darkBorder = false;
    bool m_smallBorder = false;
    bool m_hoverBorder = true;
    bool m_menuStyle = false;
    qint32 m_textPosition = 0;
    QPixmap m_picture;
    QPixmap m_overPicture;
    QPixmap m_downPicture;
    qint16 m_mousePointer = 0;
    QPixmap m_mouseIcon;

    HButtonState m_state = HButtonState::None;
    bool m_focusShown = false;
    bool m_focusHeld = false;
    bool m_keyHeld = false;
    bool m_inside = false;
    bool m_changingFont = false;
    int m_accessKey = 0;
};
