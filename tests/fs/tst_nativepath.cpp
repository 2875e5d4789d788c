#include <QRandomGenerator>
#include <QtTest>

#include "fs/NativePath.h"

class TestNativePath : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void namesComeBackByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("/home/a b.txt") << QStringLiteral("/home/a b.txt");
        QTest::newRow("UTF-8 of every length") << QByteArray("\xc3\xa4\xe2\x9c\x93\xf0\x9f\x99\x82")
                                               << QStringLiteral("\u00e4\u2713\U0001F642");
        QTest::newRow("a real U+FFFD stays U+FFFD")
            << QByteArray("\xef\xbf\xbd") << QStringLiteral("\uFFFD");
        QTest::newRow("lone high byte") << QByteArray("a\xff") << QStringLiteral("a\xDCFF");
        QTest::newRow("cut sequence") << QByteArray("\xc3(") << QStringLiteral("\xDCC3(");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("\xDCC0\xDCAF");
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xb3\xbf") << QStringLiteral("\xDCED\xDCB3\xDCBF");
        QTest::newRow("above U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\xDCF4\xDC90\xDC80\xDC80");
        QTest::newRow("byte order mark kept")
            << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\uFEFFx");
    }
    void namesComeBackByteForByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(NativePath::toText(bytes), text);
        QCOMPARE(NativePath::toBytes(text), bytes);
    }

    void anyBytesComeBack() {
        // Random names, weighted towards the bytes where UTF-8 goes wrong.
        QRandomGenerator random(13);
        const char interesting[] = {'\x80', '\xbf', '\xc0', '\xc2', '\xdf', '\xe0', '\xed',
                                    '\xef', '\xf0', '\xf4', '\xf5', '\xff', 'a',    '/'};
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            const int length = random.bounded(1, 9);
            for (int i = 0; i < length; ++i)
                bytes += random.bounded(2) == 0
                             ? interesting[random.bounded(int(sizeof interesting))]
                             : char(random.bounded(1, 256));
            const QString text = NativePath::toText(bytes);
            QCOMPARE(NativePath::toBytes(text), bytes);
            // Valid UTF-8 reads as Qt reads it.
            if (!QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter) &&
                !text.contains(QChar::ReplacementCharacter)) {
                QCOMPARE(text, QString::fromUtf8(bytes));
            }
        }
    }

    void textThatNoNameGivesStillEncodes() {
        // A lone surrogate outside the byte range (typed, not read from the system).
        QCOMPARE(NativePath::toBytes(QStringLiteral("a\xD800"
                                                    "b")),
                 QByteArray("a\xef\xbf\xbd"
                            "b"));
    }
};

QTEST_GUILESS_MAIN(TestNativePath)
#include "tst_nativepath.moc"
