#include <QDir>
#include <QFile>
#include <QTest>

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScriptedDialogs.h"
#include "TestWorld.h"
#include "settings/PasswordChange.h"
#include "settings/PasswordScramble.h"
#include "settings/PasswordStore.h"

using namespace PasswordScramble;

namespace {

const QString kFile = QStringLiteral("data/dorvane/system/log.txt");

QString latin1(const char* bytes, qsizetype size) {
    return QString::fromLatin1(bytes, size);
}

int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

// Every line of the file; the file always ends its one line with CR LF.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

enum class Stored { Nothing, Hashed, Scrambled };

void store(const TestWorld& world, Stored kind, const QString& password) {
    PasswordStore passwords(world.paths().passwordFile());
    QString error;
    if (kind == Stored::Hashed)
        QVERIFY2(passwords.save(password, &error), qPrintable(error));
    if (kind == Stored::Scrambled)
        world.writeFile(kFile, Encript(password, 3, kKey2).toLatin1() + "\r\n");
}

// The line of the file with its field-th '$' field (0 is the empty one before the first '$')
// replaced by value, or removed when value is null.
QByteArray withField(const QByteArray& line, int field, const QByteArray& value) {
    QList<QByteArray> fields = line.split('$');
    if (value.isNull())
        fields.removeAt(field);
    else
        fields[field] = value;
    return fields.join('$');
}

QByteArray base64Of(qsizetype bytes) {
    return QByteArray(bytes, '\x5a').toBase64(QByteArray::OmitTrailingEquals);
}

}  // namespace

class TestPasswordStore : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void scrambledLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key1");
        QTest::addColumn<int>("key2");
        QTest::addColumn<QString>("line");
        QTest::newRow("shifted") << "abc" << 1 << 4 << "5fgh 4";
        QTest::newRow("empty password is three characters") << "" << 3 << 4 << "7 4";
        QTest::newRow("shift reaches 255") << latin1("\xf6", 1) << 5 << 4 << latin1("9\xff 4", 4);
        QTest::newRow("shift passes 255") << latin1("\xf7", 1) << 5 << 4 << latin1("9\x08 4", 4);
        QTest::newRow("255 becomes 0") << latin1("\xff", 1) << 1 << 4 << latin1("5\0 4", 4);
        QTest::newRow("shift 0 keeps codes") << "Ab" << 0 << 0 << "0Ab 0";
    }
    void scrambledLine() {
        QFETCH(QString, text);
        QFETCH(int, key1);
        QFETCH(int, key2);
        QFETCH(QString, line);
        QCOMPARE(Encript(text, key1, key2), line);
        QCOMPARE(Decript(line), text);
    }

    void everyCodeReadsBack() {
        // Codes 0 to 255 between two markers (blanks at the ends would be trimmed), every shift.
        QString codes = QStringLiteral("<");
        for (int code = 0; code <= 255; ++code)
            codes += QChar(code);
        codes += u'>';
        for (int key2 = 0; key2 <= 9; ++key2) {
            for (int key1 = 0; key1 + key2 <= 9; ++key1)
                QCOMPARE(Decript(Encript(codes, key1, key2)), codes);
        }
    }

    void decriptRemovesBlanksAtTheEndsOnly_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("read");
        QTest::newRow("blanks at both ends") << "  my pass  "
                                             << "my pass";
        QTest::newRow("only blanks") << "   "
                                     << "";
        QTest::newRow("tabs stay") << "\tpw\t"
                                   << "\tpw\t";
        QTest::newRow("no-break space stays") << latin1("\xa0pw", 3) << latin1("\xa0pw", 3);
    }
    void decriptRemovesBlanksAtTheEndsOnly() {
        QFETCH(QString, password);
        QFETCH(QString, read);
        const QString line = Encript(password, 2, kKey2);
        QCOMPARE(line.size(), password.size() + 3);
        QCOMPARE(Decript(line), read);
    }

    void randomBetween_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("key range") << kKey1Low << kKey1High;
        QTest::newRow("one value") << 3 << 3;
        QTest::newRow("whole range") << 0 << 10;
        QTest::newRow("top only") << 10 << 10;
    }
    void randomBetween() {
        QFETCH(int, low);
        QFETCH(int, high);
        QSet<int> seen;
        for (int second = 0; second < 24 * 3600; second += 37) {
            const QTime time = QTime(0, 0).addSecs(second);
            const int value = RandomBetween(low, high, time);
            QVERIFY2(value >= low && value <= high, qPrintable(QString::number(value)));
            QCOMPARE(RandomBetween(low, high, time.addMSecs(999)), value);
            seen.insert(value);
        }
        QCOMPARE(seen.size(), high - low + 1);
    }

    void keysGiveOneDigit() {
        QVERIFY(kKey1Low >= 1 && kKey1Low <= kKey1High);
        QVERIFY(kKey2 >= 0 && kKey1High + kKey2 <= 9);
    }

    void nothingStored() {
        TestWorld world;
        PasswordStore passwords(world.paths().passwordFile());
        QVERIFY(!passwords.isPasswordStored());
        QCOMPARE(passwords.storedForm(), PasswordStore::Form::None);
        QVERIFY(!passwords.verify(QString()));
    }

    void scrambledFileIsReadThenReplacedByHash_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refused");
        QTest::newRow("CR LF") << QByteArray("5fgh 4\r\n") << "abc"
                               << "ABC";
        QTest::newRow("LF only, second line ignored") << QByteArray("5fgh 4\nrubbish\n") << "abc"
                                                      << "abc ";
        QTest::newRow("no line end") << QByteArray("5fgh 4") << "abc"
                                     << "";
        QTest::newRow("empty password") << QByteArray("7 4\r\n") << ""
                                        << " ";
        QTest::newRow("code passing 255")
            << QByteArray("9\x08z 4\r\n") << latin1("\xf7q", 2) << "q";
        QTest::newRow("blanks at the ends are not part of it")
            << QByteArray("6&&vw&& 4\r\n") << "pq"
            << "  pq  ";
        QTest::newRow("key written by another choice") << QByteArray("2cde 0\r\n") << "abc"
                                                       << "cde";
    }
    void scrambledFileIsReadThenReplacedByHash() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(QString, refused);
        TestWorld world;
        world.writeFile(kFile, bytes);
        PasswordStore passwords(world.paths().passwordFile());
        QCOMPARE(passwords.storedForm(), PasswordStore::Form::Scrambled);
        QVERIFY(passwords.verify(password));
        QVERIFY(!passwords.verify(refused));

        ScriptedDialogs dialogs;
        PasswordChange change(passwords, dialogs);
        QCOMPARE(change.save(password, "Next", "next"), PasswordChange::Outcome::Saved);

        const QList<QByteArray> lines = linesOf(world.readFile(kFile));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith("$argon2id$"));
        QVERIFY(lines.first().endsWith('\r'));
        QCOMPARE(passwords.storedForm(), PasswordStore::Form::Hashed);
        QVERIFY(passwords.verify("Next"));
        QVERIFY(!passwords.verify(password));
    }

    void hashIsVerifiedExactly_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same") << "Secret"
                              << "Secret" << true;
        QTest::newRow("other case") << "Secret"
                                    << "secret" << false;
        QTest::newRow("blanks kept") << " Secret "
                                     << " Secret " << true;
        QTest::newRow("blanks not trimmed") << " Secret "
                                            << "Secret" << false;
        QTest::newRow("empty") << ""
                               << "" << true;
        QTest::newRow("empty is not a blank") << ""
                                              << " " << false;
        QTest::newRow("beyond Latin-1") << "pässwörd€"
                                        << "pässwörd€" << true;
        QTest::newRow("prefix") << "Secret"
                                << "Secre" << false;
    }
    void hashIsVerifiedExactly() {
        QFETCH(QString, saved);
        QFETCH(QString, entered);
        QFETCH(bool, accepted);
        TestWorld world;
        store(world, Stored::Hashed, saved);
        PasswordStore passwords(world.paths().passwordFile());
        QVERIFY(passwords.isPasswordStored());
        QCOMPARE(passwords.verify(entered), accepted);
        QVERIFY(!world.readFile(kFile).contains(saved.toUtf8()) || saved.isEmpty());
    }

    void savedFileAndFoldersAreOwnerOnly() {
        TestWorld world;
        const mode_t previous = ::umask(022);
        const int dataMode = modeOf(world.path("data"));
        PasswordStore passwords(world.paths().passwordFile());
        QString error;
        QVERIFY2(passwords.save("first", &error), qPrintable(error));
        QCOMPARE(modeOf(world.path("data/dorvane")), 0700);
        QCOMPARE(modeOf(world.path("data/dorvane/system")), 0700);
        QCOMPARE(modeOf(world.path(kFile)), 0600);
        QCOMPARE(modeOf(world.path("data")), dataMode);

        // A scrambled file left readable by others, in a folder open to others.
        world.writeFile(kFile, "5fgh 4\r\n");
        QCOMPARE(::chmod(QFile::encodeName(world.path(kFile)).constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(world.path("data/dorvane/system")).constData(), 0755),
                 0);
        QVERIFY2(passwords.save("second", &error), qPrintable(error));
        ::umask(previous);
        QCOMPARE(modeOf(world.path("data/dorvane/system")), 0700);
        QCOMPARE(modeOf(world.path(kFile)), 0600);
        QCOMPARE(QDir(world.path("data/dorvane/system"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"log.txt"});
    }

    void passwordFileBelowWindir() {
        TestWorld world;
        QProcessEnvironment environment = world.environment();
        environment.insert("windir", world.path("windows"));
        PasswordStore passwords(PlatformPaths(environment).passwordFile());
        QString error;
        QVERIFY2(passwords.save("pw", &error), qPrintable(error));
        QCOMPARE(modeOf(world.path("windows/system")), 0700);
        QCOMPARE(modeOf(world.path("windows/system/log.txt")), 0600);
    }

    void damagedFileMatchesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << "file" << QByteArray();
        QTest::newRow("empty line") << "file" << QByteArray("\r\n5fgh 4\r\n");
        QTest::newRow("text") << "file" << QByteArray("hello\r\n");
        QTest::newRow("digit alone") << "file" << QByteArray("5\r\n");
        QTest::newRow("digit without blank") << "file" << QByteArray("5fgh4\r\n");
        QTest::newRow("no digit at the end") << "file" << QByteArray("5fgh x\r\n");
        QTest::newRow("broken hash") << "file" << QByteArray("$argon2id$v=19$broken\r\n");
        QTest::newRow("other hash") << "file" << QByteArray("$6$salt$hash\r\n");
        QTest::newRow("too big") << "file" << QByteArray("5fgh 4\r\n") + QByteArray(70000, 'x');
        QTest::newRow("folder") << "folder" << QByteArray();
        QTest::newRow("dangling link") << "dangling" << QByteArray();
        QTest::newRow("link to a valid file") << "link" << QByteArray("5fgh 4\r\n");
        QTest::newRow("pipe") << "pipe" << QByteArray();
        QTest::newRow("unreadable") << "unreadable" << QByteArray("5fgh 4\r\n");
    }
    void damagedFileMatchesNothing() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        TestWorld world;
        const QString path = world.paths().passwordFile();
        QVERIFY(QDir().mkpath(world.path("data/dorvane/system")));
        if (kind == "file" || kind == "unreadable")
            world.writeFile(kFile, bytes);
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        if (kind == "dangling")
            QVERIFY(QFile::link(world.path("home/missing"), path));
        if (kind == "link") {
            world.writeFile("home/elsewhere.txt", bytes);
            QVERIFY(QFile::link(world.path("home/elsewhere.txt"), path));
        }
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "unreadable") {
            if (::geteuid() == 0)
                QSKIP("the superuser reads every file");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0200) == 0);
        }

        PasswordStore passwords(path);
        QVERIFY(passwords.isPasswordStored());
        QCOMPARE(passwords.storedForm(), PasswordStore::Form::Damaged);
        for (const QString& attempt : {QString(), QStringLiteral("abc"), QStringLiteral("hello")})
            QVERIFY2(!passwords.verify(attempt), qPrintable(attempt));

        // Nothing opens it, so nothing replaces it either.
        ScriptedDialogs dialogs;
        PasswordChange change(passwords, dialogs);
        QCOMPARE(change.save("abc", "new", "new"), PasswordChange::Outcome::WrongOldPassword);
        if (kind == "file")
            QCOMPARE(world.readFile(kFile), bytes);
        QCOMPARE(passwords.storedForm(), PasswordStore::Form::Damaged);
    }

    // A hash whose numbers are not those the program writes is damaged: nothing is hashed with
    // them, the right password included (a memory of 4 GiB would take seconds and gigabytes).
    void hashOutsideTheWrittenNumbersIsDamaged_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("value");  // null: the field removed
        QTest::newRow("memory one above") << 3 << QByteArray("m=65537,t=2,p=1");
        QTest::newRow("memory of 4 GiB") << 3 << QByteArray("m=4194304,t=2,p=1");
        QTest::newRow("memory beyond 32 bits") << 3 << QByteArray("m=4294967296,t=2,p=1");
        QTest::newRow("memory below Argon2's least") << 3 << QByteArray("m=7,t=2,p=1");
        QTest::newRow("memory with a leading zero") << 3 << QByteArray("m=065536,t=2,p=1");
        QTest::newRow("three passes") << 3 << QByteArray("m=65536,t=3,p=1");
        QTest::newRow("no pass") << 3 << QByteArray("m=65536,t=0,p=1");
        QTest::newRow("passes of 32 bits") << 3 << QByteArray("m=65536,t=4294967295,p=1");
        QTest::newRow("two lanes") << 3 << QByteArray("m=65536,t=2,p=2");
        QTest::newRow("no lane") << 3 << QByteArray("m=65536,t=2,p=0");
        QTest::newRow("many lanes") << 3 << QByteArray("m=65536,t=2,p=16777215");
        QTest::newRow("cost in another order") << 3 << QByteArray("t=2,m=65536,p=1");
        QTest::newRow("cost without lanes") << 3 << QByteArray("m=65536,t=2");
        QTest::newRow("version 16") << 2 << QByteArray("v=16");
        QTest::newRow("version 20") << 2 << QByteArray("v=20");
        QTest::newRow("no version") << 2 << QByteArray();
        QTest::newRow("Argon2i") << 1 << QByteArray("argon2i");
        QTest::newRow("salt of 15 bytes") << 4 << base64Of(15);
        QTest::newRow("salt of 17 bytes") << 4 << base64Of(17);
        QTest::newRow("salt of 8 bytes") << 4 << base64Of(8);
        QTest::newRow("salt not in base64") << 4 << QByteArray(22, '-');
        QTest::newRow("hash of 31 bytes") << 5 << base64Of(31);
        QTest::newRow("hash of 64 bytes") << 5 << base64Of(64);
    }
    void hashOutsideTheWrittenNumbersIsDamaged() {
        QFETCH(int, field);
        QFETCH(QByteArray, value);
        TestWorld world;
        store(world, Stored::Hashed, "Secret");
        const QByteArray written = linesOf(world.readFile(kFile)).first().chopped(1);
        QVERIFY(written.contains("$v=19$m=65536,t=2,p=1$"));
        world.writeFile(kFile, withField(written, field, value) + "\r\n");

        const PasswordStore passwords(world.paths().passwordFile());
        QVERIFY(passwords.isPasswordStored());
        QCOMPARE(passwords.storedForm(), PasswordStore::Form::Damaged);
        QCOMPARE(passwords.check("Secret"), PasswordStore::Check::Damaged);
        QCOMPARE(passwords.check(""), PasswordStore::Check::Damaged);
    }

    // Less than the program writes is still a hash it can check, at less cost.
    void cheaperHashIsChecked() {
        TestWorld world;
        char hash[crypto_pwhash_STRBYTES];
        QCOMPARE(sodium_init() >= 0, true);
        QCOMPARE(crypto_pwhash_str(hash, "Secret", 6, crypto_pwhash_OPSLIMIT_MIN,
                                   crypto_pwhash_MEMLIMIT_MIN),
                 0);
        QVERIFY(QByteArray(hash).contains("$m=8,t=1,p=1$"));
        world.writeFile(kFile, QByteArray(hash) + "\r\n");
        const PasswordStore passwords(world.paths().passwordFile());
        QCOMPARE(passwords.storedForm(), PasswordStore::Form::Hashed);
        QCOMPARE(passwords.check("Secret"), PasswordStore::Check::Matches);
        QCOMPARE(passwords.check("secret"), PasswordStore::Check::DoesNotMatch);
    }

    void checkSaysWhatBecameOfThePassword() {
        TestWorld world;
        const PasswordStore passwords(world.paths().passwordFile());
        QCOMPARE(passwords.check("Secret"), PasswordStore::Check::NothingStored);
        store(world, Stored::Scrambled, "Old");
        QCOMPARE(passwords.check("Old"), PasswordStore::Check::Matches);
        QCOMPARE(passwords.check("old"), PasswordStore::Check::DoesNotMatch);
        world.writeFile(kFile, "garbage\r\n");
        QCOMPARE(passwords.check("garbage"), PasswordStore::Check::Damaged);
    }

    void savePassword_data() {
        QTest::addColumn<int>("stored");         // Stored
        QTest::addColumn<QString>("previous");   // the stored password
        QTest::addColumn<QStringList>("texts");  // old, new, re-entered
        QTest::addColumn<int>("outcome");        // PasswordChange::Outcome
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");          // DialogIcon
        QTest::addColumn<QString>("password");  // what opens it afterwards
        QTest::addColumn<QString>("refused");   // what does not

        using O = PasswordChange::Outcome;
        const int none = int(DialogIcon::None);
        const int info = int(DialogIcon::Information);
        QTest::newRow("first password, old text ignored")
            << int(Stored::Nothing) << "Old" << QStringList{"anything", "Abc", "aBC"}
            << int(O::Saved) << "Password is saved" << none << "Abc"
            << "aBC";
        QTest::newRow("first password, empty")
            << int(Stored::Nothing) << "Old" << QStringList{"", "", ""} << int(O::Saved)
            << "Password is saved" << none << ""
            << " ";
        QTest::newRow("hash replaced")
            << int(Stored::Hashed) << "Old" << QStringList{"Old", "New", "NEW"} << int(O::Saved)
            << "Password is saved" << none << "New"
            << "Old";
        QTest::newRow("scrambled replaced")
            << int(Stored::Scrambled) << "Old" << QStringList{"Old", "New", "New"} << int(O::Saved)
            << "Password is saved" << none << "New"
            << "Old";
        QTest::newRow("empty stored password")
            << int(Stored::Hashed) << "" << QStringList{"", " x ", " X "} << int(O::Saved)
            << "Password is saved" << none << " x "
            << "x";
        QTest::newRow("wrong old, case")
            << int(Stored::Hashed) << "Old" << QStringList{"old", "N", "N"}
            << int(O::WrongOldPassword) << "Invalid Old Password, try again!" << info << "Old"
            << "N";
        QTest::newRow("wrong old, scrambled")
            << int(Stored::Scrambled) << "Old" << QStringList{"Old ", "N", "N"}
            << int(O::WrongOldPassword) << "Invalid Old Password, try again!" << info << "Old"
            << "N";
        QTest::newRow("wrong old comes before a mismatch")
            << int(Stored::Hashed) << "Old" << QStringList{"x", "a", "b"}
            << int(O::WrongOldPassword) << "Invalid Old Password, try again!" << info << "Old"
            << "a";
        QTest::newRow("mismatch") << int(Stored::Hashed) << "Old"
                                  << QStringList{"Old", "abc", "abd"} << int(O::Mismatch)
                                  << "Check Re-Entered Password" << info << "Old"
                                  << "abc";
        QTest::newRow("mismatch by a blank")
            << int(Stored::Nothing) << "Old" << QStringList{"", "abc", "abc "} << int(O::Mismatch)
            << "Check Re-Entered Password" << info << ""
            << "abc";
    }
    void savePassword() {
        QFETCH(int, stored);
        QFETCH(QString, previous);
        QFETCH(QStringList, texts);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, password);
        QFETCH(QString, refused);
        TestWorld world;
        store(world, Stored(stored), previous);
        const QByteArray before = world.readFile(kFile);
        PasswordStore passwords(world.paths().passwordFile());
        ScriptedDialogs dialogs;

        PasswordChange change(passwords, dialogs);
        QCOMPARE(int(change.save(texts[0], texts[1], texts[2])), outcome);

        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().text, message);
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Dorvane"));
        QCOMPARE(int(dialogs.shown().first().icon), icon);
        if (outcome != int(PasswordChange::Outcome::Saved)) {
            QCOMPARE(world.readFile(kFile), before);
            QCOMPARE(passwords.isPasswordStored(), Stored(stored) != Stored::Nothing);
        }
        if (passwords.isPasswordStored()) {
            QVERIFY(passwords.verify(password));
            QVERIFY(!passwords.verify(refused));
        }
    }

    void saveThatCannotWriteSaysSo() {
        TestWorld world;
        world.writeFile("data/dorvane", "a file where the folder belongs");
        PasswordStore passwords(world.paths().passwordFile());
        ScriptedDialogs dialogs;
        PasswordChange change(passwords, dialogs);
        QCOMPARE(change.save("", "pw", "pw"), PasswordChange::Outcome::NotSaved);
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(dialogs.shown().first().text.startsWith("The password could not be saved."));
        QCOMPARE(dialogs.shown().first().icon, DialogIcon::Warning);
        QVERIFY(!passwords.isPasswordStored());
    }
};

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
