#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <cmath>

#include "WindowFixture.h"
#include "controls/HButton.h"

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Panels behind the front one are disabled; each is seen as it looks in front, enabled.

// What a control's text is drawn on: its own field for the controls that fill one, else the
// first of it and its parents that paints its background.
QColor backgroundOf(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
        qobject_cast<const QTextEdit*>(widget))
        return widget->palette().color(QPalette::Active, QPalette::Base);
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (at->autoFillBackground() || at->isWindow())
            return at->palette().color(QPalette::Active, at->backgroundRole());
    }
    return widget->palette().color(QPalette::Active, widget->backgroundRole());
}

QColor textOf(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
        qobject_cast<const QTextEdit*>(widget))
        return widget->palette().color(QPalette::Active, QPalette::Text);
    return widget->palette().color(QPalette::Active, widget->foregroundRole());
}

QPalette darkTheme() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    return dark;
}

QPalette highContrastTheme() {
    QPalette contrastTheme(Qt::black, Qt::black);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        contrastTheme.setColor(role, Qt::yellow);
    contrastTheme.setColor(QPalette::Base, Qt::black);
    return contrastTheme;
}

}  // namespace

// The window keeps its own light look whatever the desktop's theme: every text it shows stands
// out from what it is drawn on.
class TestWindowContrast : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void everyTextStandsOut_data() {
        QTest::addColumn<QPalette>("theme");
        QTest::newRow("the default theme") << QApplication::palette();
        QTest::newRow("a dark theme") << darkTheme();
        QTest::newRow("a high-contrast theme") << highContrastTheme();
    }
    void everyTextStandsOut() {
        QFETCH(QPalette, theme);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(theme);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        WindowFixture fixture;
        MainWindow& window = fixture.start();

        QStringList faint;
        int looked = 0;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            QColor text;
            QColor background;
            if (auto* hover = qobject_cast<HButton*>(widget)) {
                text = hover->ForeColor();
                background = hover->BackColor();
            } else if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                       qobject_cast<QLineEdit*>(widget) ||
                       qobject_cast<QAbstractItemView*>(widget) ||
                       qobject_cast<QTextEdit*>(widget)) {
                if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().isEmpty())
                    continue;  // a picture
                text = textOf(widget);
                background = backgroundOf(widget);
            } else {
                continue;
            }
            ++looked;
            // The panels' grey title and subtitle on their white strip are the window's own
            // design, at 3.9:1: held to the 3:1 of large or bold text, every other text to 4.5:1.
            const bool heading = widget->objectName().startsWith(QLatin1String("lblHeading")) ||
                                 widget->objectName().startsWith(QLatin1String("lblSubHeading"));
            const double ratio = contrast(text, background);
            if (ratio < (heading ? 3.0 : 4.5))
                faint << QStringLiteral("%1 (%2 on %3: %4:1)")
                             .arg(widget->objectName(), text.name(), background.name())
                             .arg(ratio, 0, 'f', 1);
        }
        QVERIFY(looked > 100);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestWindowContrast)
#include "tst_windowcontrast.moc"
