#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "Fakes.h"
#include "ScriptedDialogs.h"
#include "ShredReportText.h"
#include "StoppingStatus.h"
#include "TestWorld.h"
#include "fs/NativePath.h"
#include "fs/WorkStop.h"
#include "platform/StatusReport.h"
#include "shredding/KeptFiles.h"
#include "shredding/SecureDeleteList.h"

namespace {

// Keeps the rows as a grid would show them.
class GridView : public DeleteListView {
  public:
    void appendRow(int number, const QString& path) override { rows.append({number, path}); }
    void removeRow(int row) override { rows.removeAt(row); }
    void setRowNumber(int row, int number) override { rows[row].first = number; }
    void clearRows() override { rows.clear(); }

    QList<int> numbers() const {
        QList<int> result;
        for (const auto& row : rows)
            result.append(row.first);
        return result;
    }
    QStringList paths() const {
        QStringList result;
        for (const auto& row : rows)
            result.append(row.second);
        return result;
    }
    QList<QPair<int, QString>> rows;
};

using RecordingReport = RecordingStatus;

QList<int> oneTo(int count) {
    QList<int> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.append(i);
    return numbers;
}

QStringList relativeTo(const QString& base, const QStringList& paths) {
    QStringList relative;
    for (const QString& path : paths)
        relative.append(QDir(base).relativeFilePath(path));
    return relative;
}

}  // namespace

class TestSecureDeleteList : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestWorld> m_world;
    GridView m_view;
    ScriptedDialogs m_dialogs;
    RecordingReport m_report;
    WorkStop m_stop;
    int m_cleanStatusPanelShown = 0;
    std::unique_ptr<SecureDeleteList> m_list;

    void addFiles(const QStringList& relative) {
        for (const QString& file : relative) {
            m_world->writeFile(file, "secret");
            m_list->append(m_world->path(file));
        }
    }

  private Q_SLOTS:
    void init() {
        m_world = std::make_unique<TestWorld>();
        m_view = GridView();
        m_dialogs = ScriptedDialogs();
        m_report = RecordingReport();
        m_cleanStatusPanelShown = 0;
        m_list = std::make_unique<SecureDeleteList>(
            m_view, m_dialogs, m_report, [this] { ++m_cleanStatusPanelShown; }, m_stop);
    }
    void cleanup() {
        m_list.reset();
        m_world.reset();
    }

    void folderTreeListsDeeperFilesFirst() {
        const QStringList files = {"top/t1",     "top/t2",   "top/x/x1",  "top/x/y/y1",
                                   "top/x/y/y2", "top/z/z1", "top/z/w/w1"};
        for (const QString& file : files)
            m_world->writeFile(file, "x");
        QDir().mkpath(m_world->path("top/empty/deeper"));

        m_list->AddPathToDeleteList(m_world->path("top"));
        const QStringList listed = relativeTo(m_world->root(), m_list->paths());
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()),
                 QSet<QString>(files.begin(), files.end()));
        QCOMPARE(listed.size(), files.size());
        // Every file comes after every file of the folders below its own.
        for (int i = 0; i < listed.size(); ++i) {
            const QString folder = QFileInfo(listed[i]).path() + '/';
            for (int j = i + 1; j < listed.size(); ++j)
                QVERIFY2(
                    !listed[j].startsWith(folder) || QFileInfo(listed[j]).path() + '/' == folder,
                    qPrintable(listed[j] + " listed after " + listed[i]));
        }
        QCOMPARE(QSet<QString>(listed.end() - 2, listed.end()),
                 QSet<QString>({"top/t1", "top/t2"}));
        QCOMPARE(m_view.paths(), m_list->paths());
        QCOMPARE(m_view.numbers(), oneTo(files.size()));
    }

    void linksAreListedNotFollowed() {
        m_world->writeFile("outside/secret.txt", "keep");
        m_world->writeFile("top/own.txt", "x");
        QVERIFY(QFile::link(m_world->path("outside"), m_world->path("top/folderlink")));
        QVERIFY(QFile::link(m_world->path("outside/secret.txt"), m_world->path("top/filelink")));
        m_list->AddPathToDeleteList(m_world->path("top"));
        QStringList listed = relativeTo(m_world->root(), m_list->paths());
        listed.sort();
        QCOMPARE(listed, QStringList({"top/filelink", "top/folderlink", "top/own.txt"}));
    }

    // A named link stands for itself, however it is written: "Delete Now" removes the link and
    // says so, and what it points to is not listed, not opened and not touched.
    void aNamedLinkStandsForItself_data() {
        QTest::addColumn<QString>("named");
        QTest::newRow("a link to a folder") << "top/folderlink";
        QTest::newRow("with a slash") << "top/folderlink/";
        QTest::newRow("with slashes and a dot") << "top/folderlink//.";
        QTest::newRow("a link to a file") << "top/filelink";
    }
    void aNamedLinkStandsForItself() {
        QFETCH(QString, named);
        m_world->writeFile("outside/secret.txt", "keep");
        QVERIFY(QDir().mkpath(m_world->path("top")));
        QVERIFY(QFile::link(m_world->path("outside"), m_world->path("top/folderlink")));
        QVERIFY(QFile::link(m_world->path("outside/secret.txt"), m_world->path("top/filelink")));
        const QString path = m_world->path(named);
        m_list->AddPathToDeleteList(path);
        QCOMPARE(m_list->paths(), QStringList{path});

        m_dialogs.answerQuestion(true);
        m_list->DeleteNow();
        const QString link =
            m_world->path(named.startsWith("top/file") ? "top/filelink" : "top/folderlink");
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(m_world->readFile("outside/secret.txt"), QByteArray("keep"));
        QCOMPARE(QDir(m_world->path("outside")).entryList(QDir::Files), QStringList{"secret.txt"});
        QVERIFY2(m_report.lines.last().endsWith(
                     "\r\n" + path + " (link removed; what it points to was not touched)"),
                 qPrintable(m_report.lines.last()));
        QVERIFY(!m_report.lines.last().contains("not destroyed"));
        QCOMPARE(m_dialogs.shown().size(), 1);  // the question only: nothing was kept
    }

    // "." is the working folder: its tree, each file under its full path.
    void theWorkingFolderIsListedUnderFullPaths() {
        m_world->writeFile("work/a.txt", "x");
        m_world->writeFile("work/sub/b.txt", "x");
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_world->path("work/sub")));
        const auto back = qScopeGuard([&] { QDir::setCurrent(working); });
        m_list->AddPathToDeleteList(QStringLiteral(".."));
        m_list->AddPathToDeleteList(QStringLiteral("."));
        const QString top = QDir(m_world->path("work")).canonicalPath();
        QCOMPARE(m_list->paths(),
                 QStringList({top + "/sub/b.txt", top + "/a.txt", top + "/sub/b.txt"}));
    }

    void pathsOtherThanFoldersAreListedUnchanged_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("missing") << "/no/such/place with blanks"
                                 << QStringList{"/no/such/place with blanks"};
        QTest::newRow("relative missing") << "not/here.txt" << QStringList{"not/here.txt"};
    }
    void pathsOtherThanFoldersAreListedUnchanged() {
        QFETCH(QString, path);
        QFETCH(QStringList, rows);
        m_list->AddPathToDeleteList(path);
        QCOMPARE(m_list->paths(), rows);
        QCOMPARE(m_view.paths(), rows);
    }

    void anExistingFileIsListedAndMayRepeat() {
        m_world->writeFile("one file.txt", "x");
        m_list->AddPathToDeleteList(m_world->path("one file.txt"));
        m_list->AddPathToDeleteList(m_world->path("one file.txt"));
        QCOMPARE(m_view.paths(), QStringList(2, m_world->path("one file.txt")));
        QCOMPARE(m_view.numbers(), oneTo(2));
    }

    void removeAsksAndRenumbers_data() {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("asked");
        QTest::newRow("middle of three") << 3 << 1 << true << QStringList{"a", "c"} << true;
        QTest::newRow("first of three") << 3 << 0 << true << QStringList{"b", "c"} << true;
        QTest::newRow("last of three") << 3 << 2 << true << QStringList{"a", "b"} << true;
        QTest::newRow("the only one") << 1 << 0 << true << QStringList{} << true;
        QTest::newRow("answered no") << 3 << 1 << false << QStringList{"a", "b", "c"} << true;
        QTest::newRow("no row selected") << 3 << -1 << true << QStringList{"a", "b", "c"} << false;
        QTest::newRow("empty list") << 0 << 0 << true << QStringList{} << false;
    }
    void removeAsksAndRenumbers() {
        QFETCH(int, listed);
        QFETCH(int, row);
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        QFETCH(bool, asked);
        const QStringList names = {"a", "b", "c"};
        for (int i = 0; i < listed; ++i)
            m_list->append(names[i]);
        m_dialogs.answerQuestion(yes);
        m_list->Remove(row);
        QCOMPARE(m_list->paths(), left);
        QCOMPARE(m_view.paths(), left);
        QCOMPARE(m_view.numbers(), oneTo(left.size()));
        if (!asked) {
            QVERIFY(m_dialogs.shown().isEmpty());
            return;
        }
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown()[0].text,
                 "Are you sure you want to remove " + names[row] + " from this list?");
        QCOMPARE(m_dialogs.shown()[0].title, QStringLiteral("Dorvane"));
        QCOMPARE(m_dialogs.shown()[0].icon, DialogIcon::Question);
    }

    void deleteNowShredsExactlyTheListedFiles() {
        addFiles({"docs/a.txt", "docs/sub/b b.txt", "c.txt"});
        m_world->writeFile("docs/kept.txt", "keep");
        const QStringList listed = m_list->paths();
        m_dialogs.answerQuestion(true);
        m_list->DeleteNow();

        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown()[0].text,
                 QStringLiteral("This will permanently delete all the files that you have added "
                                "here. You will not be able to recover it later.\r\nAre you sure "
                                "you want to continue?"));
        QCOMPARE(m_dialogs.shown()[0].icon, DialogIcon::Critical);
        QCOMPARE(m_dialogs.shown()[0].title, QStringLiteral("Dorvane"));
        QCOMPARE(m_cleanStatusPanelShown, 1);
        m_report.lines.last() = beforeShredReport(m_report.lines.last());
        QCOMPARE(m_report.lines, QStringList({"Permanently deleting file : " + listed[0],
                                              "Permanently deleting file : " + listed[1],
                                              "Permanently deleting file : " + listed[2],
                                              "Finished Deleting 3 Files."}));
        QCOMPARE(m_report.deleted, 3);
        for (const QString& path : listed)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(m_world->readFile("docs/kept.txt"), QByteArray("keep"));
        QCOMPARE(QDir(m_world->path("docs")).entryList(QDir::Files),
                 QStringList{"kept.txt"});  // no temporary name left behind
        // The rows stay; a second run shreds (and counts) the same paths again.
        QCOMPARE(m_view.paths(), listed);
        m_dialogs.answerQuestion(true);
        m_list->DeleteNow();
        QCOMPARE(m_report.deleted, 6);
        QCOMPARE(beforeShredReport(m_report.lines.last()),
                 QStringLiteral("Finished Deleting 3 Files."));
    }

    // Between the listing and "Delete Now" something on the way to a listed file is swapped:
    // nothing outside the listed tree is written or removed, the listed file is left alone where
    // it went, and the user is told it was not destroyed.
    void swappedAfterListingIsLeftAlone_data() {
        QTest::addColumn<QString>("swap");
        QTest::addColumn<QString>("reason");  // empty: destroyed
        const QString notAsListed = KeptFiles::reasonText(KeptReason::NotAsListed);
        QTest::newRow("nothing swapped") << ""
                                         << "";
        QTest::newRow("a folder on the way, by a link") << "folder" << notAsListed;
        QTest::newRow("the listed folder, by a link") << "top" << notAsListed;
        QTest::newRow("the file, by a link") << "file link" << notAsListed;
        QTest::newRow("the file, by another file") << "file" << notAsListed;
        QTest::newRow("not swapped but hard-linked")
            << "hard link" << KeptFiles::reasonText(KeptReason::HardLinked);
    }

    void swappedAfterListingIsLeftAlone() {
        QFETCH(QString, swap);
        QFETCH(QString, reason);
        m_world->writeFile("docs/sub/a.txt", "listed");
        m_world->writeFile("outside/sub/a.txt", "not mine");
        m_list->AddPathToDeleteList(m_world->path("docs"));
        QCOMPARE(m_list->paths(), QStringList({m_world->path("docs/sub/a.txt")}));

        const auto moveAndLink = [&](const QString& from, const QString& to) {
            QVERIFY(QDir().rename(m_world->path(from), m_world->path("moved")));
            QVERIFY(QFile::link(m_world->path(to), m_world->path(from)));
        };
        QString listedNow = "docs/sub/a.txt";  // where the listed file's content is afterwards
        if (swap == "folder") {
            moveAndLink("docs/sub", "outside/sub");
            listedNow = "moved/a.txt";
        } else if (swap == "top") {
            moveAndLink("docs", "outside");
            listedNow = "moved/sub/a.txt";
        } else if (swap == "file link") {
            moveAndLink("docs/sub/a.txt", "outside/sub/a.txt");
            listedNow = "moved";
        } else if (swap == "file") {
            QVERIFY(QDir().rename(m_world->path("docs/sub/a.txt"), m_world->path("moved")));
            m_world->writeFile("docs/sub/a.txt", "come later");
            listedNow = "moved";
        } else if (swap == "hard link") {
            QCOMPARE(link(QFile::encodeName(m_world->path("docs/sub/a.txt")).constData(),
                          QFile::encodeName(m_world->path("moved")).constData()),
                     0);
            listedNow = "moved";
        }

        m_dialogs.answerQuestion(true);
        m_list->DeleteNow();

        QCOMPARE(m_world->readFile("outside/sub/a.txt"), QByteArray("not mine"));
        QCOMPARE(QDir(m_world->path("outside/sub")).entryList(QDir::Files), QStringList({"a.txt"}));
        QCOMPARE(m_report.deleted, 1);
        const QString finished = QStringLiteral("Finished Deleting 1 Files.");
        if (reason.isEmpty()) {
            QVERIFY(!QFileInfo::exists(m_world->path("docs/sub/a.txt")));
            QCOMPARE(beforeShredReport(m_report.lines.last()), finished);
            QCOMPARE(m_dialogs.shown().size(), 1);  // the question only
            return;
        }
        QCOMPARE(m_world->readFile(listedNow), QByteArray("listed"));
        if (swap == "file")
            QCOMPARE(m_world->readFile("docs/sub/a.txt"), QByteArray("come later"));
        const QString told =
            QStringLiteral("This file was not destroyed; its content is still on disk:\r\n") +
            m_world->path("docs/sub/a.txt") + " (" + reason + ")";
        QCOMPARE(beforeShredReport(m_report.lines.last()), finished);
        QVERIFY(m_report.lines.last().endsWith("\r\nNot overwritten: 1\r\n" + told));
        QCOMPARE(m_dialogs.shown().size(), 2);
        QCOMPARE(m_dialogs.shown()[1].text, told);
        QCOMPARE(m_dialogs.shown()[1].icon, DialogIcon::Warning);
        QCOMPARE(m_dialogs.shown()[1].title, QStringLiteral("Dorvane"));
    }

    // A read-only file of the user's own is destroyed like any other, with nothing to report.
    void ownReadOnlyFileIsDestroyed() {
        m_world->writeFile("docs/a.txt", "listed");
        const QByteArray file = QFile::encodeName(m_world->path("docs/a.txt"));
        QCOMPARE(chmod(file.constData(), 0444), 0);
        m_list->AddPathToDeleteList(m_world->path("docs"));
        m_dialogs.answerQuestion(true);
        m_list->DeleteNow();
        QVERIFY(!QFileInfo::exists(m_world->path("docs/a.txt")));
        QCOMPARE(beforeShredReport(m_report.lines.last()),
                 QStringLiteral("Finished Deleting 1 Files."));
        QCOMPARE(m_dialogs.shown().size(), 1);
    }

    // The program closed while the second file is shredded: that file is finished (no name of
    // it left, temporary or not), no other file is touched, and no closing line is shown.
    void closingStopsAtTheFileUnderWay() {
        WorkStop stop;
        StoppingStatus status(stop, 2);
        SecureDeleteList list(
            m_view, m_dialogs, status, [] {}, stop);
        for (int i = 0; i < 5; ++i) {
            m_world->writeFile(QStringLiteral("docs/%1.txt").arg(i),
                               QByteArray(4096, char('a' + i)));
            list.append(m_world->path(QStringLiteral("docs/%1.txt").arg(i)));
        }
        m_dialogs.answerQuestion(true);
        list.DeleteNow();

        QCOMPARE(status.deleted, 2);
        QCOMPARE(QDir(m_world->path("docs")).entryList(QDir::Files),
                 QStringList({"2.txt", "3.txt", "4.txt"}));
        for (int i = 2; i < 5; ++i)
            QCOMPARE(m_world->readFile(QStringLiteral("docs/%1.txt").arg(i)),
                     QByteArray(4096, char('a' + i)));
        QCOMPARE(status.lines.size(), 2);
        // Asked again after the stop, nothing is done.
        m_dialogs.answerQuestion(true);
        list.DeleteNow();
        QCOMPARE(status.deleted, 2);
    }

    void aNameThatIsNotUtf8IsListedAndShredded() {
        // 0xFF is no UTF-8: read as U+FFFD, the row would name the neighbour made below.
        const QByteArray folder = QFile::encodeName(m_world->path("odd"));
        QVERIFY(QDir().mkpath(m_world->path("odd")));
        const QByteArray name = folder + "/a\xff.txt";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0 && ::write(fd, "secret", 6) == 6 && ::close(fd) == 0);
        // The temporary world cannot remove a name that is not UTF-8 itself.
        const auto removeName = qScopeGuard([&] { ::unlink(name.constData()); });

        m_list->AddPathToDeleteList(NativePath::toText(folder));
        QCOMPARE(m_list->paths(), QStringList{NativePath::toText(name)});
        m_world->writeFile("odd/a\uFFFD.txt", "keep");
        m_dialogs.answerQuestion(true);
        m_list->DeleteNow();
        struct stat status {};
        QCOMPARE(::lstat(name.constData(), &status), -1);
        QCOMPARE(m_world->readFile("odd/a\uFFFD.txt"), QByteArray("keep"));
    }

    void deleteNowCountsMissingPaths() {
        m_list->append(m_world->path("gone.txt"));
        m_list->append(m_world->path("no folder/gone.txt"));
        m_dialogs.answerQuestion(true);
        m_list->DeleteNow();
        QCOMPARE(m_report.deleted, 2);
        QCOMPARE(beforeShredReport(m_report.lines.last()),
                 QStringLiteral("Finished Deleting 2 Files."));
        QVERIFY(!QFileInfo::exists(m_world->path("gone.txt")));
    }

    void deleteNowDoesNothingUnlessAskedAndAnsweredYes_data() {
        QTest::addColumn<bool>("listFile");
        QTest::addColumn<int>("questions");
        QTest::newRow("empty list: no question") << false << 0;
        QTest::newRow("answered no") << true << 1;
    }
    void deleteNowDoesNothingUnlessAskedAndAnsweredYes() {
        QFETCH(bool, listFile);
        QFETCH(int, questions);
        if (listFile)
            addFiles({"a.txt"});
        m_dialogs.answerQuestion(false);
        m_list->DeleteNow();
        QCOMPARE(m_dialogs.shown().size(), questions);
        QVERIFY(m_report.lines.isEmpty());
        QCOMPARE(m_report.deleted, 0);
        QCOMPARE(m_cleanStatusPanelShown, 0);
        if (listFile)
            QCOMPARE(m_world->readFile("a.txt"), QByteArray("secret"));
    }

    void dropListsTheFirstLocalItemOnly_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QStringList>("rows");
        const QUrl first = QUrl::fromLocalFile("/tmp/first file.txt");
        const QUrl second = QUrl::fromLocalFile("/tmp/second.txt");
        const QUrl web("https://example.org/a.txt");
        QTest::newRow("three files")
            << QList<QUrl>{first, second, second} << QStringList{"/tmp/first file.txt"};
        QTest::newRow("a folder, unexpanded")
            << QList<QUrl>{QUrl::fromLocalFile("/tmp")} << QStringList{"/tmp"};
        QTest::newRow("not a local file first") << QList<QUrl>{web, first} << QStringList{};
        QTest::newRow("nothing") << QList<QUrl>{} << QStringList{};
    }
    void dropListsTheFirstLocalItemOnly() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QStringList, rows);
        m_list->drop(urls);
        QCOMPARE(m_view.paths(), rows);
    }

    void browseListsTheChosenFile_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("chosen") << "/home/u/a b.txt" << QStringList{"/home/u/a b.txt"};
        QTest::newRow("cancelled") << QString() << QStringList{};
    }
    void browseListsTheChosenFile() {
        QFETCH(QString, chosen);
        QFETCH(QStringList, rows);
        if (!chosen.isEmpty())
            m_dialogs.answerOpenFile(chosen);
        m_list->Browse();
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown()[0].kind, ScriptedDialogs::Kind::OpenFile);
        QCOMPARE(m_dialogs.shown()[0].title,
                 QStringLiteral("Select the file to permanently delete"));
        QCOMPARE(m_view.paths(), rows);
    }
};

QTEST_GUILESS_MAIN(TestSecureDeleteList)
#include "tst_securedeletelist.moc"
