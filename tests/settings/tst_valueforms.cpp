#include <QTest>

#include "TestWorld.h"
#include "settings/ListFile.h"
#include "settings/ValueForms.h"

class TestValueForms : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void checkBoxState_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");  // -1: not a check box state
        QTest::newRow("unticked") << "0" << 0;
        QTest::newRow("ticked") << "1" << 1;
        QTest::newRow("greyed") << "2" << 2;
        QTest::newRow("empty counts as 0") << "" << 0;
        QTest::newRow("text counts as 0") << "yes" << 0;
        QTest::newRow("leading number") << "1abc" << 1;
        QTest::newRow("blanks around") << "  1 " << 1;
        QTest::newRow("3 is no state") << "3" << -1;
        QTest::newRow("negative is no state") << "-1" << -1;
        QTest::newRow("huge is no state") << "99999999999999999999" << -1;
    }
    void checkBoxState() {
        QFETCH(QString, text);
        QFETCH(int, state);
        const std::optional<int> parsed = ValueForms::checkBoxState(text);
        QCOMPARE(parsed.value_or(-1), state);
    }

    void boolean_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");  // -1: not a Boolean text
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("False") << "False" << 0;
        QTest::newRow("case") << "tRUE" << 1;
        QTest::newRow("number not zero") << "-1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("other text") << "Yes" << -1;
    }
    void boolean() {
        QFETCH(QString, text);
        QFETCH(int, value);
        const std::optional<bool> parsed = ValueForms::boolean(text);
        QCOMPARE(parsed ? int(*parsed) : -1, value);
    }

    void listFileRoundTrip() {
        TestWorld world;
        const QString path = world.programFile("whitelist.ini");
        const QStringList items{"http://a.example/", "", "http://b.example/x y  "};
        QString error;
        QVERIFY(ListFile::save(path, items, &error));
        QCOMPARE(world.readFile("program/whitelist.ini"),
                 QByteArray("http://a.example/\r\n\r\nhttp://b.example/x y  \r\n"));
        QCOMPARE(ListFile::load(path, &error), items);
        QVERIFY(error.isEmpty());
    }

    void listFileReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("UTF-8") << QByteArray("http://\xc3\xa9t\xc3\xa9.example/\r\n")
                               << QStringList{QString::fromUtf8("http://été.example/")};
    }
    void listFileReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, items);
        TestWorld world;
        world.writeFile("program/list.ini", bytes);
        QString error;
        QCOMPARE(ListFile::load(world.programFile("list.ini"), &error), items);
    }

    // More items than a 16-bit counter holds are all saved, none lost.
    void longListFileRoundTrip() {
        TestWorld world;
        QStringList items;
        for (int i = 0; i < 40000; ++i)
            items << QString("http://site%1.example/").arg(i);
        QString error;
        QVERIFY(ListFile::save(world.programFile("blacklist.ini"), items, &error));
        QCOMPARE(ListFile::load(world.programFile("blacklist.ini"), &error), items);
    }

    void missingListFileIsNoError() {
        TestWorld world;
        QString error;
        QVERIFY(ListFile::load(world.programFile("missing.ini"), &error).isEmpty());
        QVERIFY(error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestValueForms)
#include "tst_valueforms.moc"
