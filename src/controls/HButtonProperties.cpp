// The saved design of an HButton: names and defaults as the program's forms keep them.

#include <QApplication>

#include "controls/HButton.h"
#include "controls/PropertyBag.h"

namespace {

const QString kDefaultCaption = QStringLiteral("Test knop");

QVariant colourValue(const QColor& colour, bool isSystem) {
    return isSystem ? QVariant() : QVariant(colour);
}

QFont containerFont(const QWidget& widget) {
    return widget.parentWidget() ? widget.parentWidget()->font() : QApplication::font(&widget);
}

}  // namespace

void HButton::ReadProperties(const PropertyBag& bag) {
    setCaption(bag.ReadProperty("Caption", kDefaultCaption).toString());
    setBackColor(bag.ReadProperty("BackColor").value<QColor>());
    setForeColor(bag.ReadProperty("ForeColor").value<QColor>());
    setHoverColor(bag.ReadProperty("HoverColor").value<QColor>());
    setFontUnderline(bag.ReadProperty("FontUnderline", false).toBool());
    setFontStrikethru(bag.ReadProperty("FontStrikethru", false).toBool());
    setFontSize(bag.ReadProperty("FontSize", 1.0F).toFloat());
    setFontName(bag.ReadProperty("FontName", QStringLiteral("MS sans serif")).toString());
    setFontItalic(bag.ReadProperty("FontItalic", false).toBool());
    setFontBold(bag.ReadProperty("FontBold", false).toBool());
    // Without a saved font the button goes back to its container's, whatever came before.
    setFont(bag.contains("Font") ? bag.ReadProperty("Font").value<QFont>() : QFont());
    setEnabled(bag.ReadProperty("Enabled", true).toBool());
    setNoFocus(bag.ReadProperty("NoFocus", false).toBool());
    setAlwaysBox(bag.ReadProperty("alwaysBox", false).toBool());
    setDarkBorder(bag.ReadProperty("darkBorder", false).toBool());
    setSmallBorder(bag.ReadProperty("smallBorder", false).toBool());
    setHoverBorder(bag.ReadProperty("hoverBorder", true).toBool());
    setMenuStyle(bag.ReadProperty("menuStyle", false).toBool());
    setTextPosition(bag.ReadProperty("textPos", 0).toInt());
    setPicture(bag.ReadProperty("Picture").value<QPixmap>());
    setOverPicture(bag.ReadProperty("OverPicture").value<QPixmap>());
    setDownPicture(bag.ReadProperty("DownPicture").value<QPixmap>());
    setMousePointer(static_cast<qint16>(bag.ReadProperty("MousePointer", 0).toInt()));
    setMouseIcon(bag.ReadProperty("MouseIcon").value<QPixmap>());
}

void HButton::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("Caption", m_caption, kDefaultCaption);
    bag.WriteProperty("BackColor", colourValue(BackColor(), !m_backColor));
    bag.WriteProperty("ForeColor", colourValue(ForeColor(), !m_foreColor));
    bag.WriteProperty("HoverColor", colourValue(HoverColor(), !m_hoverColor));
    bag.WriteProperty("FontUnderline", FontUnderline(), false);
    bag.WriteProperty("FontStrikethru", FontStrikethru(), false);
    bag.WriteProperty("FontSize", FontSize(), 0.0F);
    bag.WriteProperty("FontName", FontName(), QString());
    bag.WriteProperty("FontItalic", FontItalic(), false);
    bag.WriteProperty("FontBold", FontBold(), false);
    bag.WriteProperty("Font", font(), containerFont(*this));
    bag.WriteProperty("Enabled", !testAttribute(Qt::WA_Disabled), true);
    bag.WriteProperty("NoFocus", m_noFocus, false);
    bag.WriteProperty("alwaysBox", m_alwaysBox, false);
    bag.WriteProperty("darkBorder", m_darkBorder, false);
    bag.WriteProperty("smallBorder", m_smallBorder, false);
    bag.WriteProperty("hoverBorder", m_hoverBorder, true);
    bag.WriteProperty("menuStyle", m_menuStyle, false);
    bag.WriteProperty("textPos", m_textPosition, 0);
    bag.WriteProperty("Picture", m_picture);
    bag.WriteProperty("OverPicture", m_overPicture);
    bag.WriteProperty("DownPicture", m_downPicture);
    bag.WriteProperty("MousePointer", static_cast<int>(m_mousePointer), 0);
    bag.WriteProperty("MouseIcon", m_mouseIcon);
}
