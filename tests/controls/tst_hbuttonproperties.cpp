#include <QTest>

#include "HButtonFixture.h"
#include "controls/PropertyBag.h"

namespace {

QPixmap picture(const QColor& colour) {
    QPixmap pixmap(6, 4);
    pixmap.fill(colour);
    return pixmap;
}

QFont containerFont() {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(13);
    return font;
}

// A button inside a container with a font of its own.
struct Host {
    Host() {
        container.setFont(containerFont());
        container.setPalette(systemPalette());
    }
    QWidget container;
    HButton* button = new HButton(&container);
};

}  // namespace

class TestHButtonProperties : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void defaults_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Caption") << "Caption" << QVariant(QStringLiteral("Test knop"));
        QTest::newRow("BackColor") << "BackColor" << QVariant(colours::face);
        QTest::newRow("ForeColor") << "ForeColor" << QVariant(colours::text);
        QTest::newRow("HoverColor") << "HoverColor" << QVariant(colours::text);
        QTest::newRow("FontUnderline") << "FontUnderline" << QVariant(false);
        QTest::newRow("FontStrikethru") << "FontStrikethru" << QVariant(false);
        QTest::newRow("FontSize") << "FontSize" << QVariant(13.0F);
        QTest::newRow("FontName") << "FontName" << QVariant(QStringLiteral("DejaVu Serif"));
        QTest::newRow("FontItalic") << "FontItalic" << QVariant(false);
        QTest::newRow("FontBold") << "FontBold" << QVariant(false);
        QTest::newRow("Font") << "Font" << QVariant(containerFont());
        QTest::newRow("Enabled") << "Enabled" << QVariant(true);
        QTest::newRow("NoFocus") << "NoFocus" << QVariant(false);
        QTest::newRow("AlwaysBox") << "AlwaysBox" << QVariant(false);
        QTest::newRow("DarkBorder") << "DarkBorder" << QVariant(false);
        QTest::newRow("SmallBorder") << "SmallBorder" << QVariant(false);
        QTest::newRow("HoverBorder") << "HoverBorder" << QVariant(true);
        QTest::newRow("MenuStyle") << "MenuStyle" << QVariant(false);
        QTest::newRow("TextPosition") << "TextPosition" << QVariant(0);
        QTest::newRow("MousePointer") << "MousePointer" << QVariant::fromValue<qint16>(0);
    }
    void defaults() {
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        Host host;
        const QVariant value = host.button->property(property.toLatin1());
        QVERIFY2(value.isValid(), qPrintable(property));
        QCOMPARE(value, expected);
    }

    void picturesStartEmpty() {
        HButton button;
        for (const char* name : {"Picture", "OverPicture", "DownPicture", "MouseIcon"}) {
            QVERIFY2(button.property(name).value<QPixmap>().isNull(), name);
        }
    }

    // Each changed property is saved under its own name.
    void savedNames_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Caption") << "Caption" << QVariant(QStringLiteral("Help")) << "Caption";
        QTest::newRow("BackColor") << "BackColor" << QVariant(QColor(1, 2, 3)) << "BackColor";
        QTest::newRow("ForeColor") << "ForeColor" << QVariant(QColor(1, 2, 3)) << "ForeColor";
        QTest::newRow("HoverColor") << "HoverColor" << QVariant(QColor(1, 2, 3)) << "HoverColor";
        QTest::newRow("FontUnderline") << "FontUnderline" << QVariant(true) << "FontUnderline";
        QTest::newRow("FontStrikethru") << "FontStrikethru" << QVariant(true) << "FontStrikethru";
        QTest::newRow("FontItalic") << "FontItalic" << QVariant(true) << "FontItalic";
        QTest::newRow("FontBold") << "FontBold" << QVariant(true) << "FontBold";
        QTest::newRow("Enabled") << "Enabled" << QVariant(false) << "Enabled";
        QTest::newRow("NoFocus") << "NoFocus" << QVariant(true) << "NoFocus";
        QTest::newRow("AlwaysBox") << "AlwaysBox" << QVariant(true) << "alwaysBox";
        QTest::newRow("DarkBorder") << "DarkBorder" << QVariant(true) << "darkBorder";
        QTest::newRow("SmallBorder") << "SmallBorder" << QVariant(true) << "smallBorder";
        QTest::newRow("HoverBorder") << "HoverBorder" << QVariant(false) << "hoverBorder";
        QTest::newRow("MenuStyle") << "MenuStyle" << QVariant(true) << "menuStyle";
        QTest::newRow("TextPosition") << "TextPosition" << QVariant(4) << "textPos";
        QTest::newRow("Picture") << "Picture" << QVariant(picture(Qt::red)) << "Picture";
        QTest::newRow("OverPicture")
            << "OverPicture" << QVariant(picture(Qt::red)) << "OverPicture";
        QTest::newRow("DownPicture")
            << "DownPicture" << QVariant(picture(Qt::red)) << "DownPicture";
        QTest::newRow("MousePointer")
            << "MousePointer" << QVariant::fromValue<qint16>(11) << "MousePointer";
        QTest::newRow("MouseIcon") << "MouseIcon" << QVariant(picture(Qt::red)) << "MouseIcon";
    }
    void savedNames() {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QString, saved);
        Host host;
        QVERIFY(host.button->setProperty(property.toLatin1(), value));
        PropertyBag bag;
        host.button->WriteProperties(bag);
        QStringList names = bag.names();
        names.sort();
        QStringList expected{saved, "FontName", "FontSize"};
        if (property.startsWith("Font")) {
            expected << "Font";  // the font now differs from the container's
        }
        expected.removeDuplicates();
        expected.sort();
        QCOMPARE(names, expected);
    }

    // Font name and size are saved against an empty name and a size of 0, so always.
    void newButtonSavesFontNameAndSizeOnly() {
        Host host;
        PropertyBag bag;
        host.button->WriteProperties(bag);
        QStringList names = bag.names();
        names.sort();
        QCOMPARE(names, QStringList({"FontName", "FontSize"}));
        QCOMPARE(bag.ReadProperty("FontSize").toFloat(), 13.0F);
    }

    void emptyBagGivesTheLoadingDefaults() {
        Host host;
        HButton& button = *host.button;
        button.setCaption("Help");
        button.setHoverBorder(false);
        button.setSmallBorder(true);
        button.setTextPosition(2);
        button.setBackColor(Qt::red);
        button.setFontBold(true);
        button.setEnabled(false);
        button.setPicture(picture(Qt::red));
        button.ReadProperties(PropertyBag());
        QCOMPARE(button.Caption(), QStringLiteral("Test knop"));
        QVERIFY(button.HoverBorder());
        QVERIFY(!button.SmallBorder());
        QCOMPARE(button.TextPosition(), 0);
        QCOMPARE(button.BackColor(), colours::face);
        QVERIFY(button.isEnabled());
        QVERIFY(button.Picture().isNull());
        // The container's font wins over the single loading defaults (size 1, "MS sans serif").
        QCOMPARE(button.font(), containerFont());
    }

    void savedFontOverridesSingleValues() {
        Host host;
        PropertyBag bag;
        bag.WriteProperty("FontBold", true, false);
        bag.WriteProperty("FontSize", 30.0F, 0.0F);
        QFont saved(QStringLiteral("DejaVu Sans"));
        saved.setPointSize(9);
        bag.WriteProperty("Font", saved);
        host.button->ReadProperties(bag);
        QVERIFY(!host.button->FontBold());
        QCOMPARE(host.button->FontSize(), 9.0F);
        QCOMPARE(host.button->FontName(), QStringLiteral("DejaVu Sans"));
    }

    void roundTrip() {
        Host source;
        HButton& button = *source.button;
        button.setCaption(" Clean Now");
        button.setForeColor(QColor(1, 2, 3));
        button.setHoverColor(QColor(4, 5, 6));
        button.setFontItalic(true);
        button.setAlwaysBox(true);
        button.setDarkBorder(true);
        button.setMenuStyle(true);
        button.setNoFocus(true);
        button.setTextPosition(4);
        button.setPicture(picture(Qt::red));
        button.setDownPicture(picture(Qt::blue));
        button.setMousePointer(2);
        PropertyBag bag;
        button.WriteProperties(bag);

        Host target;
        HButton& copy = *target.button;
        copy.ReadProperties(bag);
        QCOMPARE(copy.Caption(), QStringLiteral(" Clean Now"));
        QCOMPARE(copy.ForeColor(), QColor(1, 2, 3));
        QCOMPARE(copy.HoverColor(), QColor(4, 5, 6));
        QCOMPARE(copy.BackColor(), colours::face);  // still the palette's
        QVERIFY(copy.FontItalic());
        QCOMPARE(copy.font(), button.font());
        QVERIFY(copy.AlwaysBox());
        QVERIFY(copy.DarkBorder());
        QVERIFY(copy.MenuStyle());
        QVERIFY(copy.NoFocus());
        QVERIFY(copy.HoverBorder());
        QCOMPARE(copy.TextPosition(), 4);
        QCOMPARE(copy.Picture().toImage(), picture(Qt::red).toImage());
        QVERIFY(copy.OverPicture().isNull());
        QCOMPARE(copy.DownPicture().toImage(), picture(Qt::blue).toImage());
        QCOMPARE(copy.MousePointer(), qint16(2));
        QCOMPARE(copy.cursor().shape(), Qt::CrossCursor);
    }

    void mousePointer_data() {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<bool>("ownCursor");
        QTest::addColumn<int>("shape");
        QTest::newRow("default") << 0 << false << false << int(Qt::ArrowCursor);
        QTest::newRow("I-beam") << 3 << false << true << int(Qt::IBeamCursor);
        QTest::newRow("hourglass") << 11 << false << true << int(Qt::WaitCursor);
        QTest::newRow("size all") << 15 << false << true << int(Qt::SizeAllCursor);
        QTest::newRow("custom icon") << 99 << true << true << int(Qt::BitmapCursor);
        QTest::newRow("custom without icon") << 99 << false << false << int(Qt::ArrowCursor);
        QTest::newRow("unknown") << 42 << false << false << int(Qt::ArrowCursor);
    }
    void mousePointer() {
        QFETCH(int, pointer);
        QFETCH(bool, withIcon);
        QFETCH(bool, ownCursor);
        QFETCH(int, shape);
        HButton button;
        if (withIcon) {
            button.setMouseIcon(picture(Qt::red));
        }
        button.setMousePointer(static_cast<qint16>(pointer));
        QCOMPARE(button.testAttribute(Qt::WA_SetCursor), ownCursor);
        QCOMPARE(int(button.cursor().shape()), shape);
    }

    void bagNamesIgnoreCase() {
        PropertyBag bag;
        bag.WriteProperty("alwaysBox", true, false);
        QCOMPARE(bag.ReadProperty("AlwaysBox", false), QVariant(true));
        bag.WriteProperty("ALWAYSBOX", false, false);
        QVERIFY(bag.isEmpty());
    }
};

QTEST_MAIN(TestHButtonProperties)
#include "tst_hbuttonproperties.moc"
