#include <QDirIterator>
#include <QtTest>

#include "TestWorld.h"
#include "desktop/Autostart.h"

namespace {

// Reads an Exec value the way a session manager does: first the string escapes of the file,
// then the quoting of one argument, then the doubled percent sign.
QString programOfExec(const QString& value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == '\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            unescaped += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next;
        } else {
            unescaped += value.at(i);
        }
    }
    if (unescaped.size() < 2 || !unescaped.startsWith('"') || !unescaped.endsWith('"'))
        return "<not one quoted argument: " + unescaped + '>';
    QString argument;
    for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        if (c == '"')
            return "<unescaped quote in: " + unescaped + '>';
        if (c == '\\')
            ++i;
        argument += unescaped.at(i);
    }
    return argument.replace("%%", "%");
}

QStringList treeBelow(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

}  // namespace

class AutostartTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void desktopEntry_data();
    void desktopEntry();
    void addAndRemove();
    void unwritableFolderLeavesNothing_data();
    void unwritableFolderLeavesNothing();
};

void AutostartTest::desktopEntry_data() {
    QTest::addColumn<QString>("programPath");
    QTest::addColumn<QString>("execLine");
    QTest::newRow("plain path") << "/usr/bin/dorvane"
                                << R"(Exec="/usr/bin/dorvane")";
    QTest::newRow("blanks, quotes, dollar, backquote, backslash, percent")
        << R"(/opt/My "Apps"/$HOME/a\b`c d/100%/dorvane)"
        << R"(Exec="/opt/My \\"Apps\\"/\\$HOME/a\\\\b\\`c d/100%%/dorvane")";
    QTest::newRow("line break") << "/opt/a\nb"
                                << R"(Exec="/opt/a\nb")";
}

void AutostartTest::desktopEntry() {
    QFETCH(QString, programPath);
    QFETCH(QString, execLine);
    const QStringList lines =
        QString::fromUtf8(XdgAutostart::desktopEntry(programPath)).split('\n');
    QCOMPARE(lines, (QStringList{"[Desktop Entry]", "Type=Application", "Name=Dorvane",
                                 "Comment=Clean the traces of your computer's use, shred files and "
                                 "block pop-up windows",
                                 "Icon=io.dorvane.Dorvane", execLine,
                                 "X-GNOME-Autostart-enabled=true", ""}));
    QCOMPARE(programOfExec(execLine.mid(5)), programPath);
}

void AutostartTest::addAndRemove() {
    TestWorld world;
    const QString folder = world.configHome() + "/autostart";
    XdgAutostart autostart(folder, "/opt/dorvane/dorvane");
    QCOMPARE(autostart.entryPath(), folder + "/Dorvane.desktop");

    autostart.addEntry();
    QCOMPARE(world.readFile("config/autostart/Dorvane.desktop"),
             XdgAutostart::desktopEntry("/opt/dorvane/dorvane"));

    XdgAutostart(folder, "/elsewhere/dorvane").addEntry();
    QCOMPARE(world.readFile("config/autostart/Dorvane.desktop"),
             XdgAutostart::desktopEntry("/elsewhere/dorvane"));

    autostart.removeEntry();
    QVERIFY(!QFileInfo::exists(autostart.entryPath()));
    autostart.removeEntry();
    QVERIFY(QFileInfo(folder).isDir());
}

void AutostartTest::unwritableFolderLeavesNothing_data() {
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("folder");
    QTest::newRow("parent of the folder is a file") << "config/blocker"
                                                    << "config/blocker/autostart";
    QTest::newRow("folder is a file") << "config/autostart"
                                      << "config/autostart";
    QTest::newRow("entry is a folder") << "config/autostart/Dorvane.desktop/keep"
                                       << "config/autostart";
}

void AutostartTest::unwritableFolderLeavesNothing() {
    QFETCH(QString, blocker);
    QFETCH(QString, folder);
    TestWorld world;
    world.writeFile(blocker, "kept");
    const QStringList before = treeBelow(world.configHome());

    XdgAutostart(world.path(folder), "/usr/bin/dorvane").addEntry();

    QCOMPARE(treeBelow(world.configHome()), before);
    QCOMPARE(world.readFile(blocker), QByteArray("kept"));
}

QTEST_GUILESS_MAIN(AutostartTest)
#include "tst_autostart.moc"
