#include <QDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "TestWorld.h"
#include "platform/ProfileFile.h"

// Every case: a starting file (null = no file), one-shot writes in order (section, key, value
// triples), then one read, and the exact bytes expected afterwards (null = not checked).
class ProfileFileTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readsAndWrites_data();
    void readsAndWrites();
    void unreadableFileIsNotReplaced_data();
    void unreadableFileIsNotReplaced();
};

void ProfileFileTest::readsAndWrites_data() {
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expectedValue");
    QTest::addColumn<QByteArray>("expectedFile");

    const QByteArray unchecked;
    const QString x254(254, 'x');
    const QString smiley = QString::fromUcs4(U"\U0001F600");

    QTest::newRow("section and key without regard to case")
        << QByteArray("[Clean]\r\nieCache=1\r\n") << QStringList() << "cLEAN"
        << "IECACHE"
        << "1" << unchecked;
    QTest::newRow("first section and first key win")
        << QByteArray("[a]\nk=1\nk=2\n[A]\nk=3\n") << QStringList() << "a"
        << "k"
        << "1" << unchecked;
    QTest::newRow("key of another section is not seen")
        << QByteArray("[a]\nx=1\n[b]\nk=2\n") << QStringList() << "a"
        << "k"
        << "" << unchecked;
    QTest::newRow("key before any section is not seen")
        << QByteArray("k=0\n[a]\n") << QStringList() << "a"
        << "k"
        << "" << unchecked;
    QTest::newRow("blanks around header, key and value")
        << QByteArray("  [ a ]  \n  k  =  v = w  \n") << QStringList() << "a"
        << "k"
        << "v = w" << unchecked;
    QTest::newRow("double quotes stripped")
        << QByteArray("[a]\nk=\" v \"\n") << QStringList() << "a"
        << "k"
        << " v " << unchecked;
    QTest::newRow("single quotes stripped") << QByteArray("[a]\nk='v'\n") << QStringList() << "a"
                                            << "k"
                                            << "v" << unchecked;
    QTest::newRow("unmatched quotes kept") << QByteArray("[a]\nk=\"v'\n") << QStringList() << "a"
                                           << "k"
                                           << "\"v'" << unchecked;
    QTest::newRow("line without equals sign ignored")
        << QByteArray("[a]\nk\nk=2\n") << QStringList() << "a"
        << "k"
        << "2" << unchecked;
    QTest::newRow("value cut to 254 characters")
        << ("[a]\nk=" + x254.toUtf8() + "yz\n") << QStringList() << "a"
        << "k" << x254 << unchecked;
    QTest::newRow("cut never splits a character outside the BMP")
        << ("[a]\nk=" + x254.left(253).toUtf8() + smiley.toUtf8() + "z\n") << QStringList() << "a"
        << "k" << x254.left(253) << unchecked;
    QTest::newRow("missing file") << QByteArray() << QStringList() << "a"
                                  << "k"
                                  << "" << unchecked;
    QTest::newRow("empty file") << QByteArray("") << QStringList() << "a"
                                << "k"
                                << "" << unchecked;

    QTest::newRow("fresh file of three keys")
        << QByteArray()
        << QStringList{"Clean", "StartOnStartup", "0",          "Clean", "ieCache", "1",
                       "Clean", "DateOfLastScan", "12 Jan 2003"}
        << "clean"
        << "dateoflastscan"
        << "12 Jan 2003"
        << QByteArray("[Clean]\r\nStartOnStartup=0\r\nieCache=1\r\nDateOfLastScan=12 Jan 2003\r\n");
    QTest::newRow("update in place keeps the key as written and every other line")
        << QByteArray("; note\r\n[Clean]\r\n  Ab = 1 \r\nstray\r\n\r\n[Other]\r\nab=9\r\n")
        << QStringList{"CLEAN", "aB", "2"} << "Other"
        << "AB"
        << "9" << QByteArray("; note\r\n[Clean]\r\nAb=2\r\nstray\r\n\r\n[Other]\r\nab=9\r\n");
    QTest::newRow("new keys follow the section's last key in write order")
        << QByteArray("[Clean]\r\nA=1\r\n\r\n[Other]\r\nX=1\r\n")
        << QStringList{"clean", "B", "2", "Clean", "C", "3"} << "Clean"
        << "c"
        << "3" << QByteArray("[Clean]\r\nA=1\r\nB=2\r\nC=3\r\n\r\n[Other]\r\nX=1\r\n");
    QTest::newRow("new key of a section without keys follows its header")
        << QByteArray("[Clean]\r\n\r\n[Other]\r\n") << QStringList{"Clean", "A", "1"} << "Clean"
        << "A"
        << "1" << QByteArray("[Clean]\r\nA=1\r\n\r\n[Other]\r\n");
    QTest::newRow("new section appended after a blank line")
        << QByteArray("[Clean]\r\nA=1") << QStringList{"Other", "X", "1"} << "other"
        << "x"
        << "1" << QByteArray("[Clean]\r\nA=1\r\n\r\n[Other]\r\nX=1\r\n");
    QTest::newRow("new section after a file that ends blank")
        << QByteArray("[Clean]\r\nA=1\r\n\r\n") << QStringList{"Other", "X", "1"} << "Other"
        << "X"
        << "1" << QByteArray("[Clean]\r\nA=1\r\n\r\n[Other]\r\nX=1\r\n");
    QTest::newRow("empty file gets no leading blank line")
        << QByteArray("") << QStringList{"a", "k", "1"} << "a"
        << "k"
        << "1" << QByteArray("[a]\r\nk=1\r\n");
    QTest::newRow("lines not written keep their LF, a written one gets CR LF")
        << QByteArray("[a]\nk=1\nj=2\n") << QStringList{"a", "k", "3"} << "a"
        << "j"
        << "2" << QByteArray("[a]\nk=3\r\nj=2\n");
    QTest::newRow("a value written unchanged leaves its line as it was")
        << QByteArray("[a]\nk=1\n") << QStringList{"a", "k", "1"} << "a"
        << "k"
        << "1" << QByteArray("[a]\nk=1\n");
    QTest::newRow("CR alone ends a line")
        << QByteArray("[a]\rk=1\rj=2") << QStringList{"a", "j", "3"} << "a"
        << "k"
        << "1" << QByteArray("[a]\rk=1\rj=3\r\n");
    QTest::newRow("bytes of others kept byte for byte, byte-order mark too")
        << QByteArray(
               "\xEF\xBB\xBF; caf\xE9\r\n[Other]\nname=\xFF\xFE bytes \r\n\r\n[Clean]\r\n"
               "note=\xE9t\xE9\r\nieCache=0")
        << QStringList{"Clean", "ieCache", "1", "Clean", "Recyclebin", "1"} << "clean"
        << "recyclebin"
        << "1"
        << QByteArray(
               "\xEF\xBB\xBF; caf\xE9\r\n[Other]\nname=\xFF\xFE bytes \r\n\r\n[Clean]\r\n"
               "note=\xE9t\xE9\r\nieCache=1\r\nRecyclebin=1\r\n");
    QTest::newRow("UTF-8 value") << QByteArray()
                                 << QStringList{"a", "k", QString::fromUtf8("Grüße ✓")} << "a"
                                 << "k" << QString::fromUtf8("Grüße ✓")
                                 << QByteArray(
                                        "[a]\r\nk=Gr\xc3\xbc\xc3\x9f"
                                        "e \xe2\x9c\x93\r\n");
    QTest::newRow("line break in a value stays on one line")
        << QByteArray() << QStringList{"a", "k", "x\r\ny\nz"} << "a"
        << "k"
        << "x y z" << QByteArray("[a]\r\nk=x y z\r\n");
}

void ProfileFileTest::readsAndWrites() {
    QFETCH(QByteArray, initial);
    QFETCH(QStringList, writes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expectedValue);
    QFETCH(QByteArray, expectedFile);

    TestWorld world;
    const QString path = world.programFile("pm.ini");
    if (!initial.isNull())
        world.writeFile("program/pm.ini", initial);

    for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
        QVERIFY(ProfileFile::write(path, writes.at(i), writes.at(i + 1), writes.at(i + 2)));

    QCOMPARE(ProfileFile::read(path, section, key), expectedValue);
    if (!expectedFile.isNull())
        QCOMPARE(world.readFile("program/pm.ini"), expectedFile);
}

void ProfileFileTest::unreadableFileIsNotReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("no read permission") << "unreadable";
}

void ProfileFileTest::unreadableFileIsNotReplaced() {
    // Something in the file's place that cannot be read must not be replaced by a file holding
    // a single key; a pipe must not be waited on.
    QFETCH(QString, kind);
    TestWorld world;
    const QString path = world.programFile("pm.ini");
    const QByteArray native = QFile::encodeName(path);
    if (kind == "folder") {
        world.writeFile("program/pm.ini/inside", "kept");
    } else if (kind == "fifo") {
        QVERIFY(QDir().mkpath(world.programFolder()));
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else {
        if (::geteuid() == 0)
            QSKIP("root reads files without read permission; run unprivileged");
        world.writeFile("program/pm.ini", "[Clean]\r\nieCache=0\r\n");
        QCOMPARE(::chmod(native.constData(), 0200), 0);
    }
    struct stat before {};
    QCOMPARE(::lstat(native.constData(), &before), 0);

    ProfileFile file(path);
    QVERIFY(!file.load());
    QVERIFY(file.isUnreadable());
    QVERIFY(!file.loadError().isEmpty());
    QVERIFY(!ProfileFile::write(path, "Clean", "ieCache", "1"));

    struct stat after {};
    QCOMPARE(::lstat(native.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (kind == "folder")
        QCOMPARE(world.readFile("program/pm.ini/inside"), QByteArray("kept"));
    if (kind == "unreadable") {
        ::chmod(native.constData(), 0600);
        QCOMPARE(world.readFile("program/pm.ini"), QByteArray("[Clean]\r\nieCache=0\r\n"));
    }
}

QTEST_GUILESS_MAIN(ProfileFileTest)
#include "tst_profilefile.moc"
