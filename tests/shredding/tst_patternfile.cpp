#include <QDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "TestWorld.h"
#include "shredding/PatternFile.h"

namespace {

enum class Change { Add, Modify, Remove };

}  // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(PatternFile::Outcome)

class tst_PatternFile : public QObject {
    Q_OBJECT

  private slots:
    void readsUpToTheFirstEmptyLine_data();
    void readsUpToTheFirstEmptyLine();
    void patternsAreTrimmed();
    void changesRewriteTheFile_data();
    void changesRewriteTheFile();
    void missingFileIsCreatedEmptyAndReadsAsNothing();
    void existingFileIsLeftAlone();
    void unreadableFileIsNeverRewritten_data();
    void unreadableFileIsNeverRewritten();
};

void tst_PatternFile::readsUpToTheFirstEmptyLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF, last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("LF and a final line end") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR alone") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::newRow("stops at an empty line") << QByteArray("a\r\n\r\nb") << QStringList{"a"};
    QTest::newRow("empty first line") << QByteArray("\r\na") << QStringList();
    QTest::newRow("blanks are not empty")
        << QByteArray(" \r\n *.tmp \r\n") << QStringList{" ", " *.tmp "};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF*.tmp") << QStringList{"*.tmp"};
    QTest::newRow("UTF-8") << QByteArray("r\xC3\xA9sum\xC3\xA9*") << QStringList{"résumé*"};
    QTest::newRow("a line of a byte-order mark alone is not empty")
        << QByteArray("a\r\n\xEF\xBB\xBF\r\nb") << QStringList{"a", QString(QChar(0xFEFF)), "b"};
    QTest::newRow("a sequence cut short by the line end is not dropped")
        << QByteArray("a\xE2\x82\r\nb") << QStringList{"a\uFFFD\uFFFD", "b"};
    QTest::newRow("two marks at the start of a line are two characters")
        << QByteArray(
               "a\r\n\xEF\xBB\xBF\xEF\xBB\xBF"
               "b")
        << QStringList{"a", QString(2, QChar(0xFEFF)) + "b"};
}

void tst_PatternFile::readsUpToTheFirstEmptyLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TestWorld world;
    world.writeFile("program/SearchPattern.txt", bytes);
    const PatternFile file = PatternFile::inProgramFolder(world.paths());
    QCOMPARE(file.path(), world.programFile("SearchPattern.txt"));
    QCOMPARE(file.readLines(), std::optional<QStringList>(lines));
}

void tst_PatternFile::patternsAreTrimmed() {
    TestWorld world;
    world.writeFile("program/SearchPattern.txt", "  *.tmp \r\n\t~*\r\n");
    QCOMPARE(PatternFile::inProgramFolder(world.paths()).readPatterns(),
             std::optional<QStringList>({"*.tmp", "~*"}));
}

void tst_PatternFile::changesRewriteTheFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<PatternFile::Outcome>("outcome");
    QTest::addColumn<QByteArray>("after");

    using O = PatternFile::Outcome;
    QTest::newRow("add to an empty file") << QByteArray() << Change::Add << "*.bak"
                                          << "" << O::Written << QByteArray("*.bak");
    QTest::newRow("add: no line end after the new one")
        << QByteArray("*.tmp") << Change::Add << "*.bak"
        << "" << O::Written << QByteArray("*.tmp\r\n*.bak");
    QTest::newRow("add keeps the text as typed") << QByteArray("*.tmp\n") << Change::Add << " ~* "
                                                 << "" << O::Written << QByteArray("*.tmp\r\n ~* ");
    QTest::newRow("add: duplicate without regard to case and blanks")
        << QByteArray("a\r\n *.TMP\r\n") << Change::Add << "*.tmp "
        << "" << O::Duplicate << QByteArray("a\r\n *.TMP\r\n");
    QTest::newRow("add: lines after an empty one are kept as they are")
        << QByteArray("a\r\n\r\nb\n\xE9") << Change::Add << "c"
        << "" << O::Written << QByteArray("a\r\nc\r\n\r\nb\n\xE9");
    QTest::newRow("add: a line of a byte-order mark alone stays a line")
        << QByteArray("a\r\n\xEF\xBB\xBF\r\nb") << Change::Add << "c"
        << "" << O::Written << QByteArray("a\r\n\xEF\xBB\xBF\r\nb\r\nc");
    QTest::newRow("add: a first line that starts with a byte-order mark keeps it")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << Change::Add << "c"
        << "" << O::Written << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\r\nc");
    QTest::newRow("add: an empty first line stays first")
        << QByteArray("\r\nb") << Change::Add << "c"
        << "" << O::Written << QByteArray("c\r\n\r\nb");
    QTest::newRow("modify: only the chosen line, not the text inside others")
        << QByteArray("*.logx\r\n*.log\r\nold*.log\r\n\r\n*.log") << Change::Modify << "*.txt"
        << "*.log" << O::Written << QByteArray("*.logx\r\n*.txt\r\nold*.log\r\n\r\n*.log");
    QTest::newRow("modify: the same pattern when the exact text is gone")
        << QByteArray("a\r\n *.LOG \r\n*.log") << Change::Modify << "*.txt"
        << "*.log " << O::Written << QByteArray("a\r\n*.txt\r\n*.log\r\n");
    QTest::newRow("modify: unchanged answer refused")
        << QByteArray("*.tmp") << Change::Modify << "*.TMP"
        << "*.tmp" << O::Duplicate << QByteArray("*.tmp");
    QTest::newRow("modify: answer already another line")
        << QByteArray("*.tmp\r\n*.bak") << Change::Modify << "*.bak"
        << "*.tmp" << O::Duplicate << QByteArray("*.tmp\r\n*.bak");
    QTest::newRow("remove: each comma part, not the whole")
        << QByteArray("a\r\nb\r\na,b\r\nc") << Change::Remove << "a,b"
        << "" << O::Written << QByteArray("a,b\r\nc\r\n");
    QTest::newRow("remove: trimmed, without regard to case")
        << QByteArray(" *.TMP \r\n*.bak") << Change::Remove << "*.tmp"
        << "" << O::Written << QByteArray("*.bak\r\n");
    QTest::newRow("remove: nothing named still rewrites, lines after an empty one kept")
        << QByteArray("a\nb\n\nc") << Change::Remove << "x"
        << "" << O::Written << QByteArray("a\r\nb\r\n\nc");
    QTest::newRow("remove: every line read, the empty one still ends them")
        << QByteArray("a\r\n\r\na") << Change::Remove << "a"
        << "" << O::Written << QByteArray("\r\na");
}

void tst_PatternFile::changesRewriteTheFile() {
    QFETCH(QByteArray, before);
    QFETCH(Change, change);
    QFETCH(QString, text);
    QFETCH(QString, oldText);
    QFETCH(PatternFile::Outcome, outcome);
    QFETCH(QByteArray, after);
    TestWorld world;
    world.writeFile("program/SearchPattern.txt", before);
    const PatternFile file = PatternFile::inProgramFolder(world.paths());
    switch (change) {
        case Change::Add:
            QCOMPARE(file.add(text), outcome);
            break;
        case Change::Modify:
            QCOMPARE(file.modify(text, oldText), outcome);
            break;
        case Change::Remove:
            QCOMPARE(file.remove(text), outcome);
            break;
    }
    QCOMPARE(world.readFile("program/SearchPattern.txt"), after);
}

void tst_PatternFile::missingFileIsCreatedEmptyAndReadsAsNothing() {
    TestWorld world;
    const PatternFile file(world.path("new/program/SearchPattern.txt"));
    QCOMPARE(file.readLines(), std::nullopt);
    QCOMPARE(file.readPatterns(), std::nullopt);
    QVERIFY(file.createWhenMissing());
    QVERIFY(QFileInfo(file.path()).isFile());
    QCOMPARE(file.readLines(), std::optional<QStringList>(QStringList()));
}

void tst_PatternFile::existingFileIsLeftAlone() {
    TestWorld world;
    world.writeFile("program/SearchPattern.txt", "*.tmp\r\n\r\nrest");
    QVERIFY(PatternFile::inProgramFolder(world.paths()).createWhenMissing());
    QCOMPARE(world.readFile("program/SearchPattern.txt"), QByteArray("*.tmp\r\n\r\nrest"));
}

void tst_PatternFile::unreadableFileIsNeverRewritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("no read permission") << "unreadable";
}

void tst_PatternFile::unreadableFileIsNeverRewritten() {
    QFETCH(QString, kind);
    TestWorld world;
    const QString path = world.programFile("SearchPattern.txt");
    const QByteArray native = QFile::encodeName(path);
    // Neither a folder nor a pipe can be read as a file, even by root; a pipe must not be
    // waited on either.
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path + "/inside"));
    } else if (kind == "fifo") {
        QVERIFY(QDir().mkpath(world.programFolder()));
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else {
        if (::geteuid() == 0)
            QSKIP("root reads files without read permission; run unprivileged");
        world.writeFile("program/SearchPattern.txt", "*.tmp");
        QCOMPARE(::chmod(native.constData(), 0200), 0);
    }
    struct stat before {};
    QCOMPARE(::lstat(native.constData(), &before), 0);

    const PatternFile file = PatternFile::inProgramFolder(world.paths());
    QString error;
    QCOMPARE(file.readLines(&error), std::nullopt);
    QVERIFY(!error.isEmpty());
    QCOMPARE(file.add("*.tmp"), PatternFile::Outcome::Unreadable);
    QCOMPARE(file.modify("a", "b"), PatternFile::Outcome::Unreadable);
    QCOMPARE(file.remove("a"), PatternFile::Outcome::Unreadable);
    QVERIFY(file.createWhenMissing());

    struct stat after {};
    QCOMPARE(::lstat(native.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (kind == "unreadable") {
        ::chmod(native.constData(), 0600);
        QCOMPARE(world.readFile("program/SearchPattern.txt"), QByteArray("*.tmp"));
    }
}

QTEST_GUILESS_MAIN(tst_PatternFile)
#include "tst_patternfile.moc"
