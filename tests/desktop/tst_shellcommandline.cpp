#include <QtTest>

#include "desktop/ShellCommandLine.h"

using Arguments = QList<CommandArgument>;

class TestShellCommandLine : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Arguments>("arguments");
        const CommandArgument path{QString(), true};
        QTest::newRow("quoted program, %L")
            << "\"/opt/My Tools/dv\" %L" << Arguments{{"/opt/My Tools/dv", false}, path};
        QTest::newRow("quoted %1, extra blanks")
            << "  dv   \"%1\"  " << Arguments{{"dv", false}, path};
        QTest::newRow("%V and a plain argument")
            << "dv --list %v" << Arguments{{"dv", false}, {"--list", false}, path};
        QTest::newRow("escaped quote") << "\"a \\\"b\\\"\"" << Arguments{{"a \"b\"", false}};
        QTest::newRow("doubled quote inside quotes")
            << "\"a \"\"b\"" << Arguments{{"a \"b", false}};
        QTest::newRow("backslashes not before a quote")
            << "C:\\a\\b" << Arguments{{"C:\\a\\b", false}};
        QTest::newRow("backslashes before the closing quote")
            << "\"a\\\\\" x" << Arguments{{"a\\", false}, {"x", false}};
        QTest::newRow("a placeholder inside a word is text")
            << "dv --file=%L" << Arguments{{"dv", false}, {"--file=%L", false}};
        QTest::newRow("empty") << "" << Arguments{};
    }
    void parse() {
        QFETCH(QString, line);
        QFETCH(Arguments, arguments);
        QCOMPARE(ShellCommandLine::parse(line), arguments);
    }

    void quoteReadsBackWhole_data() {
        QTest::addColumn<QString>("argument");
        QTest::newRow("blanks") << "/home/a user/dv";
        QTest::newRow("a quote") << "/opt/\"dv\"";
        QTest::newRow("backslashes before a quote") << "a\\\\\"b";
        QTest::newRow("trailing backslashes") << "/opt/dv\\\\";
        QTest::newRow("percent") << "/opt/100% dv";
        QTest::newRow("empty") << "";
    }
    void quoteReadsBackWhole() {
        QFETCH(QString, argument);
        const QString quoted = ShellCommandLine::quote(argument);
        QVERIFY(quoted.startsWith('"') && quoted.endsWith('"'));
        QCOMPARE(ShellCommandLine::parse(quoted + " %L"),
                 (Arguments{{argument, false}, {QString(), true}}));
    }
};

QTEST_GUILESS_MAIN(TestShellCommandLine)
#include "tst_shellcommandline.moc"
