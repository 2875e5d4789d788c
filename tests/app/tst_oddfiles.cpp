#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "KeptFiles.h"
#include "WindowFixture.h"

// Odd things at the path of each file the program reads: a start and a close with Yes must
// neither hang nor change any other file, and what cannot be read is left as it is.

namespace {

const QString kPasswordFile = "data/dorvane/system/log.txt";
// A stored password in the older scrambled form, which needs no hashing to write.
const QByteArray kPasswordLine = "3dqg 1\r\n";

QByteArray crOnly(QByteArray bytes) {
    return bytes.replace("\r\n", "\r");
}

// A value of the file that its reader does not take as it stands.
QByteArray badValue(const QString& name) {
    if (name == "pm.ini")
        return QByteArray(kKeptPmIni).replace("StartOnStartup=0", "StartOnStartup=7");
    if (name == "SearchPattern.txt")
        return "*.tmp\r\n\r\n*.bak";
    if (name == "HomePage.txt")
        return "\r\nhttps://b.example/";
    return "not a password\r\n";
}

// Every file that is read, by its path in the world, with its good content.
QList<std::pair<QString, QByteArray>> readFiles() {
    QList<std::pair<QString, QByteArray>> files;
    for (const KeptFile& file : keptFiles())
        files.append({"program/" + file.name, file.content});
    files.append({kPasswordFile, kPasswordLine});
    return files;
}

QByteArray goodContent(const QString& path) {
    for (const auto& [file, content] : readFiles()) {
        if (file == path)
            return content;
    }
    return QByteArray();
}

}  // namespace

class TestOddFiles : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void otherFilesStayAsTheyWere_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        // Part of a message the user must be shown at the start; empty: none is required.
        QTest::addColumn<QString>("told");
        const QString notRegular = "is not a regular file";
        const QString denied = qt_error_string(EACCES);
        for (const auto& [path, content] : readFiles()) {
            const QString name = QFileInfo(path).fileName();
            const bool settings = name.endsWith(".ini");
            const bool password = path == kPasswordFile;
            const QString row = password ? "password file" : name;
            const auto add = [&](const char* kind, const QString& told) {
                QTest::addRow("%s %s", qPrintable(row), kind) << path << kind << told;
            };
            add("missing", name == "pm.ini" ? qt_error_string(ENOENT) : QString());
            add("empty", QString());
            add("folder", password ? QString() : notRegular);
            add("fifo", password ? QString() : notRegular);
            add("unreadable", password ? QString() : denied);
            if (name == "pm.ini")
                add("bad value", "Invalid property value");
            else if (!settings)
                add("bad value", QString());
            if (!password)
                add("CR-only", QString());
        }
    }

    void otherFilesStayAsTheyWere() {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, told);
        if (kind == "unreadable" && ::geteuid() == 0)
            QSKIP("root reads files without read permission; run unprivileged");

        WindowFixture fixture;
        const TestWorld& world = fixture.world;
        QCOMPARE(world.paths().passwordFile(), world.path(kPasswordFile));
        for (const auto& [file, content] : readFiles())
            world.writeFile(file, content);
        const QString odd = world.path(path);
        const QByteArray native = QFile::encodeName(odd);
        QVERIFY(QFile::remove(odd));
        if (kind == "empty") {
            world.writeFile(path, "");
        } else if (kind == "folder") {
            world.writeFile(path + "/inside", "inside");
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == "unreadable") {
            world.writeFile(path, goodContent(path));
            QCOMPARE(::chmod(native.constData(), 0200), 0);
        } else if (kind == "bad value") {
            world.writeFile(path, badValue(QFileInfo(path).fileName()));
        } else if (kind == "CR-only") {
            world.writeFile(path, crOnly(goodContent(path)));
        }
        QHash<QString, QByteArray> before;
        for (const auto& [file, content] : readFiles())
            before.insert(file, snapshotOf(world.path(file)));

        fixture.start();
        fixture.window->finalShow();
        if (!told.isEmpty()) {
            const QStringList texts = fixture.dialogs.texts();
            QVERIFY2(std::any_of(texts.begin(), texts.end(),
                                 [&](const QString& text) { return text.contains(told); }),
                     qPrintable(texts.join(" | ")));
        }
        fixture.dialogs.answerQuestion(true);
        QVERIFY(fixture.window->close());

        for (const auto& [file, content] : readFiles()) {
            // The odd file itself may be created, filled or mended, but what could not be read
            // is not replaced.
            if (file == path && kind != "folder" && kind != "fifo" && kind != "unreadable")
                continue;
            QCOMPARE(snapshotOf(world.path(file)), before.value(file));
        }
        QCOMPARE(temporaryFilesIn(world), QStringList());
    }
};

QTEST_MAIN(TestOddFiles)
#include "tst_oddfiles.moc"
