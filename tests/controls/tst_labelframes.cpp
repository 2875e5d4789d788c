#include <QFrame>
#include <QLabel>
#include <QTest>

#include "controls/LabelButtonEffect.h"
#include "controls/basControl.h"

using basControl::LineFrame;

namespace {

const QColor kPanelColour(90, 90, 160);
const QColor kPictureColour(200, 180, 60);
const QColor kLabelColour(60, 160, 60);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGrey(0x80, 0x80, 0x80);

void paintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QWidget* place(QWidget* parent, const QString& name, const QRect& geometry, const QColor& colour) {
    auto* widget = new QLabel(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    paintBackground(widget, colour);
    return widget;
}

// A panel with two label buttons lying on their pictures, sharing one frame of four lines.
struct Panel {
    Panel() {
        panel.resize(200, 120);
        paintBackground(&panel, kPanelColour);
        imgAdd = place(&panel, "imgAdd", QRect(20, 30, 60, 24), kPictureColour);
        lbladd = place(&panel, "lbladd", QRect(30, 34, 40, 16), kLabelColour);
        imgModify = place(&panel, "imgModify", QRect(110, 30, 60, 24), kPictureColour);
        lblModify = place(&panel, "lblModify", QRect(120, 34, 40, 16), kLabelColour);
        for (const char* name : {"Line8", "Line9", "Line10", "Line11"}) {
            auto* line = new QFrame(&panel);
            line->setObjectName(name);
            line->setFrameShape(QFrame::NoFrame);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->hide();
        }
        frame = basControl::findLineFrame(&panel, "Line10", "Line9", "Line8", "Line11");
    }
    QImage image() { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget panel;
    QWidget* imgAdd;
    QWidget* lbladd;
    QWidget* imgModify;
    QWidget* lblModify;
    LineFrame frame;
};

QList<QWidget*> lines(const LineFrame& frame) {
    return {frame.LeftLine, frame.RightLine, frame.TopLine, frame.BottomLine};
}

// The lines' places for a rectangle: each from one end point to the other, both included.
void verifyPlaced(const LineFrame& frame, const QRect& r) {
    QCOMPARE(frame.LeftLine->geometry(), QRect(r.x(), r.y(), 1, r.height() + 1));
    QCOMPARE(frame.RightLine->geometry(), QRect(r.x() + r.width(), r.y(), 1, r.height() + 1));
    QCOMPARE(frame.TopLine->geometry(), QRect(r.x(), r.y(), r.width() + 1, 1));
    QCOMPARE(frame.BottomLine->geometry(), QRect(r.x(), r.y() + r.height(), r.width() + 1, 1));
}

// Pixels in the middle of each side: left, top, right, bottom.
QList<QColor> sides(const QImage& image, const QRect& r) {
    const int midX = r.x() + r.width() / 2;
    const int midY = r.y() + r.height() / 2;
    return {image.pixelColor(r.x(), midY), image.pixelColor(midX, r.y()),
            image.pixelColor(r.x() + r.width(), midY), image.pixelColor(midX, r.y() + r.height())};
}

}  // namespace

class TestLabelFrames : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void allLinesFound() {
        Panel p;
        for (QWidget* line : lines(p.frame)) {
            QVERIFY(line);
        }
        QCOMPARE(p.frame.LeftLine->objectName(), QStringLiteral("Line10"));
        QCOMPARE(p.frame.BottomLine->objectName(), QStringLiteral("Line11"));
    }

    void raised_data() {
        QTest::addColumn<bool>("useLabel");
        QTest::addColumn<QRect>("rectangle");
        QTest::newRow("around the picture") << false << QRect(20, 30, 60, 24);
        QTest::newRow("around the label") << true << QRect(30, 34, 40, 16);
    }
    void raised() {
        QFETCH(bool, useLabel);
        QFETCH(QRect, rectangle);
        Panel p;
        basControl::ShowRaisedFrame(p.imgAdd, p.frame, useLabel, p.lbladd);
        verifyPlaced(p.frame, rectangle);
        for (QWidget* line : lines(p.frame)) {
            QVERIFY(line->isVisibleTo(&p.panel));
        }
        QCOMPARE(basControl::lineColour(p.frame.LeftLine), kWhite);
        QCOMPARE(basControl::lineColour(p.frame.TopLine), kWhite);
        QCOMPARE(basControl::lineColour(p.frame.RightLine), kGrey);
        QCOMPARE(basControl::lineColour(p.frame.BottomLine), kGrey);
        QCOMPARE(sides(p.image(), rectangle), QList<QColor>({kWhite, kWhite, kGrey, kGrey}));
    }

    void pressedAtTheSamePlace() {
        Panel p;
        const QRect rectangle(20, 30, 60, 24);
        basControl::ShowRaisedFrame(p.imgAdd, p.frame, false, p.lbladd);
        basControl::ShowPressedFrame(p.frame);
        verifyPlaced(p.frame, rectangle);
        QCOMPARE(sides(p.image(), rectangle), QList<QColor>({kGrey, kGrey, kWhite, kWhite}));
        basControl::HideFrame(p.frame);
        for (QWidget* line : lines(p.frame)) {
            QVERIFY(!line->isVisibleTo(&p.panel));
        }
        QCOMPARE(sides(p.image(), rectangle),
                 QList<QColor>({kPictureColour, kPictureColour, kPanelColour, kPanelColour}));
    }

    void sharedFrameMovesToTheNextButton() {
        Panel p;
        basControl::ShowRaisedFrame(p.imgAdd, p.frame, false, p.lbladd);
        basControl::ShowRaisedFrame(p.imgModify, p.frame, false, p.lblModify);
        verifyPlaced(p.frame, QRect(110, 30, 60, 24));
    }

    // A label lying inside its picture widget: the frame still lands in the lines' container.
    void rectangleInTheLinesContainer() {
        Panel p;
        QWidget* inner = place(p.imgModify, "lblInner", QRect(5, 4, 30, 12), kLabelColour);
        basControl::ShowRaisedFrame(p.imgModify, p.frame, true, inner);
        verifyPlaced(p.frame, QRect(115, 34, 30, 12));
    }

    void followsTheMouse() {
        Panel p;
        new LabelButtonEffect(p.lbladd, p.imgAdd, false, p.frame);
        new LabelButtonEffect(p.lblModify, p.imgModify, false, p.frame);
        new FrameHider(&p.panel, {p.frame});
        p.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
        const QRect add(20, 30, 60, 24);

        QTest::mouseMove(&p.panel, QPoint(50, 40));  // over "Add"
        QVERIFY(p.frame.TopLine->isVisible());
        verifyPlaced(p.frame, add);
        QTest::mousePress(p.lbladd, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(basControl::lineColour(p.frame.TopLine), kGrey);
        QTest::mouseRelease(p.lbladd, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(basControl::lineColour(p.frame.TopLine), kGrey);  // until the next move
        QTest::mouseMove(&p.panel, QPoint(52, 41));
        QCOMPARE(basControl::lineColour(p.frame.TopLine), kWhite);

        QTest::mouseMove(&p.panel, QPoint(24, 33));  // onto the picture: another control
        QVERIFY(p.frame.TopLine->isVisible());
        QTest::mouseMove(&p.panel, QPoint(130, 40));  // over "Modify"
        verifyPlaced(p.frame, QRect(110, 30, 60, 24));
        QTest::mouseMove(&p.panel, QPoint(100, 100));  // the bare panel
        for (QWidget* line : lines(p.frame)) {
            QVERIFY(!line->isVisible());
        }
    }
};

QTEST_MAIN(TestLabelFrames)
#include "tst_labelframes.moc"
