#include <QPainter>
#include <QTest>

#include "HButtonFixture.h"

Q_DECLARE_METATYPE(HButtonState)

namespace {

constexpr QSize kBorderSize(40, 20);

void setState(HButton& button, HButtonState state) {
    switch (state) {
        case HButtonState::Over:
            button.setOver(true);
            break;
        case HButtonState::Down:
            button.setDown(true);
            break;
        default:
            button.setOut(true);
            break;
    }
}

QPixmap solid(QSize size, const QColor& colour) {
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

const QColor kPictureColour(255, 0, 255);
const QColor kOverPictureColour(0, 255, 255);
const QColor kDownPictureColour(255, 128, 0);

}  // namespace

class TestHButtonPaint : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Letters: H 3D highlight, L 3D light, S button shadow, K 3D dark shadow, T button text,
    // F back colour. Positions, with o one pixel in when the box is drawn: left, top, right and
    // bottom edge in their middle, the corners top-right, bottom-left and bottom-right, then the
    // inner left, top, right and bottom edge.
    void border_data() {
        QTest::addColumn<HButtonState>("state");
        QTest::addColumn<bool>("small");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("alwaysBox");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<QString>("expected");
        using S = HButtonState;
        // clang-format off
        QTest::newRow("over")                  << S::Over << false << false << true  << false << false << "-HHKKKKKLLSS";
        QTest::newRow("out, hover border")     << S::Out  << false << false << true  << false << false << "-HHSSSSSFFFF";
        QTest::newRow("out, hover, dark")      << S::Out  << false << true  << true  << false << false << "-HHKKKKKFFFF";
        QTest::newRow("out, full border")      << S::Out  << false << false << false << false << false << "-HHKKKKKLLSS";
        QTest::newRow("down")                  << S::Down << false << false << true  << false << false << "-KKHHHHHSSLL";
        QTest::newRow("down, dark")            << S::Down << false << true  << true  << false << false << "-KKHHHHHSSLL";
        QTest::newRow("over, always box")      << S::Over << false << false << true  << true  << false << "THHKKKKKLLSS";
        QTest::newRow("out, focused")          << S::Out  << false << false << true  << false << true  << "THHSSSSSFFFF";
        QTest::newRow("down, focused")         << S::Down << false << false << true  << false << true  << "TKKHHHHHSSLL";
        QTest::newRow("small out, hover")      << S::Out  << true  << false << true  << false << false << "-FFFFFFFFFFF";
        QTest::newRow("small out, hover, dark")<< S::Out  << true  << true  << true  << false << false << "-FFFFFFFFFFF";
        QTest::newRow("small out, box")        << S::Out  << true  << false << true  << true  << false << "TFFFFFFFFFFF";
        QTest::newRow("small over")            << S::Over << true  << false << true  << false << false << "-HHSSSSSFFFF";
        QTest::newRow("small over, dark")      << S::Over << true  << true  << true  << false << false << "-HHKKKKKFFFF";
        QTest::newRow("small out, full")       << S::Out  << true  << false << false << false << false << "-HHSSSSSFFFF";
        QTest::newRow("small down")            << S::Down << true  << false << true  << false << false << "-SSHHHHHFFFF";
        QTest::newRow("small down, dark")      << S::Down << true  << true  << true  << false << false << "-KKHHHHHFFFF";
        QTest::newRow("small over, focused")   << S::Over << true  << false << true  << false << true  << "THHSSSSSFFFF";
        // clang-format on
    }
    void border() {
        QFETCH(HButtonState, state);
        QFETCH(bool, small);
        QFETCH(bool, dark);
        QFETCH(bool, hover);
        QFETCH(bool, alwaysBox);
        QFETCH(bool, focus);
        QFETCH(QString, expected);
        HButton button;
        prepare(button, kBorderSize);
        button.setCaption(QString());
        button.setSmallBorder(small);
        button.setDarkBorder(dark);
        button.setHoverBorder(hover);
        button.setAlwaysBox(alwaysBox);
        if (focus) {
            giveFocus(button);
        }
        setState(button, state);
        const QImage image = painted(button);

        const int o = expected[0] == u'T' ? 1 : 0;
        const int w = kBorderSize.width() - 1 - o;
        const int h = kBorderSize.height() - 1 - o;
        const int midX = kBorderSize.width() / 2;
        const int midY = kBorderSize.height() / 2;
        const QList<QPair<const char*, QPoint>> positions = {
            {"box", {0, midY}},
            {"left", {o, midY}},
            {"top", {midX, o}},
            {"right", {w, midY}},
            {"bottom", {midX, h}},
            {"top-right", {w, o}},
            {"bottom-left", {o, h}},
            {"bottom-right", {w, h}},
            {"inner left", {o + 1, midY}},
            {"inner top", {midX, o + 1}},
            {"inner right", {w - 1, midY}},
            {"inner bottom", {midX, h - 1}},
        };
        for (qsizetype i = 0; i < positions.size(); ++i) {
            if (i == 0 && o == 0) {
                continue;
            }
            const QPoint at = positions[i].second;
            QVERIFY2(image.pixelColor(at) == colours::byLetter(expected[i]),
                     qPrintable(QStringLiteral("%1 at (%2, %3) is %4, expected %5")
                                    .arg(QString::fromLatin1(positions[i].first))
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(image.pixelColor(at).name(), expected[i])));
        }
        if (o == 1) {
            QCOMPARE(image.pixelColor(kBorderSize.width() - 1, kBorderSize.height() - 1),
                     colours::text);
        }
    }

    void focusRectangle_data() {
        QTest::addColumn<bool>("noFocus");
        QTest::newRow("focus shown") << false;
        QTest::newRow("NoFocus draws none") << true;
    }
    void focusRectangle() {
        QFETCH(bool, noFocus);
        HButton button;
        prepare(button, kBorderSize);
        button.setCaption(QString());
        button.setNoFocus(noFocus);
        giveFocus(button);
        QCOMPARE(button.focusShown(), !noFocus);
        const QImage image = painted(button);
        const QColor dot = noFocus ? colours::face : colours::text;
        QCOMPARE(image.pixelColor(4, 4), dot);
        QCOMPARE(image.pixelColor(4, 10), dot);
        QCOMPARE(image.pixelColor(kBorderSize.width() - 6, 4), dot);
        QCOMPARE(image.pixelColor(5, 4), colours::face);
        // Nothing of the dotted line outside its rectangle.
        QCOMPARE(image.pixelColor(3, 3), colours::face);
        QCOMPARE(image.pixelColor(kBorderSize.width() - 4, 10), colours::face);
        QCOMPARE(image.pixelColor(0, 10), noFocus ? colours::highlight : colours::text);
    }

    void contentPlacement_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("down");
        for (int position = 0; position <= 5; ++position) {
            for (const bool down : {false, true}) {
                QTest::addRow("%d %s", position, down ? "down" : "over") << position << down;
            }
        }
    }
    void contentPlacement() {
        QFETCH(int, position);
        QFETCH(bool, down);
        constexpr QSize size(120, 48);
        constexpr QSize picture(10, 6);
        HButton button;
        prepare(button, size);
        button.setCaption(QStringLiteral("Wg"));
        button.setHoverColor(colours::hover);
        button.setPicture(solid(picture, kPictureColour));
        button.setTextPosition(position);
        down ? button.setDown(true) : button.setOver(true);
        const QImage image = painted(button);

        const QFontMetrics metrics(button.font());
        const int tw = metrics.horizontalAdvance(button.Caption());
        const int th = metrics.height();
        const int s = down ? 1 : 0;
        const int pw = picture.width();
        const int ph = picture.height();
        int x = (size.width() - tw) / 2 + s;
        int y = (size.height() - th) / 2 + s;
        int px = (size.width() - pw) / 2 + s;
        int py = (size.height() - ph) / 2 + s;
        switch (position) {
            case 1:
                x = s + (size.width() - tw - pw - 1) / 2;
                px = x + tw + 1;
                break;
            case 2:
                px = s + (size.width() - tw - pw - 1) / 2;
                x = px + pw + 1;
                break;
            case 3:
                y = s + (size.height() - th - ph - 1) / 2;
                py = y + th + 1;
                break;
            case 4:
                py = s + (size.height() - th - ph - 1) / 2;
                y = py + ph + 1;
                break;
        }
        const QRect pictureRect(px, py, pw, ph);
        QCOMPARE(inkOf(image, kPictureColour, image.rect()), pictureRect);
        const QRect ink = inkOf(image, colours::hover, image.rect().adjusted(3, 3, -3, -3));
        QVERIFY(!ink.isEmpty());
        QVERIFY2(QRect(x, y, tw + 1, th).contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                                                       .arg(ink.x())
                                                                       .arg(ink.y())
                                                                       .arg(ink.width())
                                                                       .arg(ink.height())));
        switch (position) {
            case 1:
                QVERIFY(ink.right() < pictureRect.left());
                break;
            case 2:
                QVERIFY(ink.left() > pictureRect.right());
                break;
            case 3:
                QVERIFY(ink.bottom() < pictureRect.top());
                break;
            case 4:
                QVERIFY(ink.top() > pictureRect.bottom());
                break;
            default:
                QVERIFY(ink.intersects(pictureRect.adjusted(-4, -4, 4, 4)));
                break;
        }
    }

    // The pressed look moves the caption and the picture exactly one pixel right and down.
    void downShiftsContent_data() {
        QTest::addColumn<int>("position");
        for (int position = 0; position <= 4; ++position) {
            QTest::addRow("%d", position) << position;
        }
    }
    void downShiftsContent() {
        QFETCH(int, position);
        HButton button;
        prepare(button, QSize(101, 37));
        button.setCaption(QStringLiteral("Clean"));
        button.setHoverColor(colours::hover);
        button.setPicture(solid(QSize(7, 5), kPictureColour));
        button.setTextPosition(position);
        const QRect area = QRect(0, 0, 101, 37).adjusted(3, 3, -3, -3);
        button.setOver(true);
        const QImage over = painted(button);
        button.setDown(true);
        const QImage down = painted(button);
        QCOMPARE(inkOf(down, colours::hover, area),
                 inkOf(over, colours::hover, area).translated(1, 1));
        QCOMPARE(inkOf(down, kPictureColour, area),
                 inkOf(over, kPictureColour, area).translated(1, 1));
    }

    void pictureForState_data() {
        QTest::addColumn<HButtonState>("state");
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QColor>("expected");
        using S = HButtonState;
        QTest::newRow("out uses Picture") << S::Out << true << true << kPictureColour;
        QTest::newRow("over uses OverPicture") << S::Over << true << true << kOverPictureColour;
        QTest::newRow("down uses DownPicture") << S::Down << true << true << kDownPictureColour;
        QTest::newRow("down falls back to OverPicture")
            << S::Down << true << false << kOverPictureColour;
        QTest::newRow("over falls back to Picture") << S::Over << false << true << kPictureColour;
        QTest::newRow("down falls back to Picture") << S::Down << false << false << kPictureColour;
    }
    void pictureForState() {
        QFETCH(HButtonState, state);
        QFETCH(bool, over);
        QFETCH(bool, down);
        QFETCH(QColor, expected);
        HButton button;
        prepare(button, QSize(60, 30));
        button.setCaption(QString());
        button.setPicture(solid(QSize(8, 8), kPictureColour));
        if (over) {
            button.setOverPicture(solid(QSize(8, 8), kOverPictureColour));
        }
        if (down) {
            button.setDownPicture(solid(QSize(8, 8), kDownPictureColour));
        }
        setState(button, state);
        QCOMPARE(painted(button).pixelColor(30 + (state == HButtonState::Down), 15), expected);
    }

    void overPictureAloneIsNotDrawn() {
        HButton button;
        prepare(button, QSize(60, 30));
        button.setCaption(QString());
        button.setOverPicture(solid(QSize(8, 8), kOverPictureColour));
        button.setOver(true);
        QVERIFY(inkOf(painted(button), kOverPictureColour, QRect(0, 0, 60, 30)).isEmpty());
    }

    void captionColour_data() {
        QTest::addColumn<HButtonState>("state");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<QColor>("absent");
        QTest::newRow("out") << HButtonState::Out << colours::fore << colours::hover;
        QTest::newRow("over") << HButtonState::Over << colours::hover << colours::fore;
        QTest::newRow("down") << HButtonState::Down << colours::hover << colours::fore;
    }
    void captionColour() {
        QFETCH(HButtonState, state);
        QFETCH(QColor, expected);
        QFETCH(QColor, absent);
        HButton button;
        prepare(button, QSize(80, 30));
        button.setCaption(QStringLiteral("Help"));
        button.setForeColor(colours::fore);
        button.setHoverColor(colours::hover);
        setState(button, state);
        const QImage image = painted(button);
        QVERIFY(!inkOf(image, expected, image.rect()).isEmpty());
        QVERIFY(inkOf(image, absent, image.rect()).isEmpty());
    }

    // Disabled: the caption in 3D light one pixel right and down, then in button shadow on top.
    void disabledCaptionDrawnTwice() {
        HButton button;
        prepare(button, QSize(80, 30));
        button.setCaption(QStringLiteral("Help"));
        button.setForeColor(colours::fore);
        button.setEnabled(false);
        button.setOut(true);
        const QImage image = painted(button);
        const QRect area = image.rect().adjusted(3, 3, -3, -3);
        const QRect light = inkOf(image, colours::light, area);
        const QRect shadow = inkOf(image, colours::shadow, area);
        QVERIFY(!light.isEmpty());
        QVERIFY(!shadow.isEmpty());
        QCOMPARE(light.right(), shadow.right() + 1);
        QCOMPARE(light.bottom(), shadow.bottom() + 1);
        QVERIFY(inkOf(image, colours::fore, area).isEmpty());
    }

    void explicitBackColour() {
        HButton button;
        prepare(button, kBorderSize);
        button.setCaption(QString());
        const QColor back(10, 200, 30);
        button.setBackColor(back);
        button.setOut(true);
        QCOMPARE(painted(button).pixelColor(20, 10), back);
        button.resetBackColor();
        QCOMPARE(button.BackColor(), colours::face);
        QCOMPARE(painted(button).pixelColor(20, 10), colours::face);
    }
};

QTEST_MAIN(TestHButtonPaint)
#include "tst_hbuttonpaint.moc"
