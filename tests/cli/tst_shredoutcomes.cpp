#include <QJsonArray>
#include <QtTest>

#include "cli/CommandOutput.h"
#include "cli/ShredOutcomes.h"
#include "cli/TerminalProgress.h"

namespace {

ShredResult overwritten(std::uint16_t doubts = 0, Verification verification = {}) {
    ShredResult result;
    result.overwritten = true;
    result.removed = true;
    result.reach.doubts = doubts;
    result.reach.fileSystem = QStringLiteral("btrfs");
    result.verification = verification;
    return result;
}

ShredResult kept(KeptReason reason, bool removed = false) {
    ShredResult result;
    result.kept = reason;
    result.removed = removed;
    return result;
}

ShredResult linkRemoved() {
    ShredResult result;
    result.symbolicLink = true;
    result.removed = true;
    return result;
}

ShredResult missing() {
    ShredResult result;
    result.missing = true;
    return result;
}

ShredResult nameKept() {
    ShredResult result = overwritten();
    result.removed = false;
    return result;
}

const auto kCopyOnWrite = std::uint16_t(Doubt::CopyOnWrite);

}  // namespace

Q_DECLARE_METATYPE(ShredResult)

// What the command line makes of one shred's result: the file's line, its outcome in the JSON,
// and whether it fails the command (a problem) or is only told (a warning).
class ShredOutcomesTest : public QObject {
    Q_OBJECT

  private slots:
    void oneFile_data() {
        QTest::addColumn<ShredResult>("result");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("problems");
        QTest::addColumn<int>("warnings");
        QTest::newRow("in place") << overwritten() << "shredded  /d/f"
                                  << "overwritten-in-place" << 0 << 0;
        QTest::newRow("in place, verified")
            << overwritten(0, Verification::Verified) << "shredded  /d/f (verified)"
            << "overwritten-in-place" << 0 << 0;
        QTest::newRow("copy-on-write")
            << overwritten(kCopyOnWrite)
            << "shredded  /d/f (old copies may survive: copy-on-write file system: btrfs)"
            << "overwritten-old-copies-may-survive" << 0 << 1;
        QTest::newRow("verified through the cache")
            << overwritten(0, Verification::VerifiedThroughCache)
            << "shredded  /d/f (verified, but read through the page cache: the file system "
               "refused direct reads)"
            << "overwritten-in-place" << 0 << 1;
        QTest::newRow("read back differs")
            << overwritten(0, Verification::Differs)
            << "shredded  /d/f (verification failed: what was read back differs from the last "
               "pass)"
            << "overwritten-in-place" << 1 << 0;
        QTest::newRow("copy-on-write and unreadable")
            << overwritten(kCopyOnWrite, Verification::Unreadable)
            << "shredded  /d/f (old copies may survive: copy-on-write file system: btrfs; "
               "verification failed: it could not be read back)"
            << "overwritten-old-copies-may-survive" << 1 << 0;
        QTest::newRow("hard link") << kept(KeptReason::HardLinked, true)
                                   << "removed   /d/f (it has other names: only this name was "
                                      "removed)"
                                   << "not-overwritten" << 1 << 0;
        QTest::newRow("another user's file")
            << kept(KeptReason::NoRightToWrite)
            << "kept      /d/f (you may not write to it: left where it is)"
            << "not-overwritten" << 1 << 0;
        QTest::newRow("a pipe") << kept(KeptReason::NotRegularFile)
                                << "kept      /d/f (not a regular file (a device, a pipe or a "
                                   "socket): left where it is)"
                                << "not-overwritten" << 1 << 0;
        QTest::newRow("a link") << linkRemoved()
                                << "removed   /d/f (link removed; what it points to was not "
                                   "touched)"
                                << "link-removed" << 0 << 0;
        QTest::newRow("a link that stays")
            << kept(KeptReason::SymbolicLink)
            << "kept      /d/f (a symbolic link that could not be removed; what it points to "
               "was not touched)"
            << "not-overwritten" << 1 << 0;
        QTest::newRow("nothing there") << missing() << "missing   /d/f (does not exist)"
                                       << "missing" << 1 << 0;
        QTest::newRow("overwritten, its name stays")
            << nameKept() << "shredded  /d/f (overwritten, but its name could not be removed)"
            << "overwritten-in-place" << 0 << 0;
        QTest::newRow("a folder removed") << ShredResult{false, true, KeptReason::None, {}, {}}
                                          << "shredded  /d/f" << QString() << 0 << 0;
    }

    void oneFile() {
        QFETCH(ShredResult, result);
        QFETCH(QString, line);
        QFETCH(QString, outcome);
        QFETCH(int, problems);
        QFETCH(int, warnings);
        TerminalProgress progress;
        CommandOutput output(true, progress);
        ShredOutcomes outcomes;
        QCOMPARE(outcomes.note(QStringLiteral("/d/f"), result), line);
        QJsonObject document;
        outcomes.finish(output, document);
        QCOMPARE(outcomes.files().size(), 1);
        const QJsonObject entry = outcomes.files().first().toObject();
        QCOMPARE(entry["path"].toString(), QStringLiteral("/d/f"));
        QCOMPARE(entry["outcome"].toString(), outcome);
        QCOMPARE(entry["destroyed"].toBool(), outcome.startsWith("overwritten-"));
        QCOMPARE(entry["removed"].toBool(), result.removed);
        // The line and the JSON say the same.
        QCOMPARE(entry["reason"].toString().isEmpty(),
                 !line.contains(" (") || outcome.startsWith("overwritten-"));
        if (entry.contains("reason"))
            QVERIFY(line.endsWith(" (" + entry["reason"].toString() + ")"));
        QCOMPARE(output.problems().size(), problems);
        QCOMPARE(output.warnings().size(), warnings);
        for (const QString& said : output.problems() + output.warnings())
            QVERIFY(said.startsWith(QStringLiteral("/d/f: ")));
        QCOMPARE(document.contains("report"), !outcome.isEmpty());
    }

    // The counts of a series, and the search's own line with the file's size.
    void series() {
        TerminalProgress progress;
        CommandOutput output(true, progress);
        ShredOutcomes outcomes;
        outcomes.note("/d/a", overwritten(0, Verification::Verified));
        outcomes.note("/d/b", overwritten(kCopyOnWrite, Verification::Verified));
        outcomes.note("/d/c", kept(KeptReason::NoRightToWrite));
        QCOMPARE(outcomes.note("/d/e", overwritten(), {{"bytes", 6}}, "/d/e (6 bytes)"),
                 QStringLiteral("shredded  /d/e (6 bytes)"));
        QJsonObject document;
        outcomes.finish(output, document);
        const QJsonObject report = document["report"].toObject();
        QCOMPARE(report["overwrittenInPlace"].toInt(), 2);
        QCOMPARE(report["oldCopiesMaySurvive"].toInt(), 1);
        QCOMPARE(report["notOverwritten"].toInt(), 1);
        QCOMPARE(report["verified"].toInt(), 2);
        QCOMPARE(report["verificationFailed"].toInt(), 0);
        QCOMPARE(outcomes.files().last().toObject()["bytes"].toInt(), 6);
        QCOMPARE(output.problems(),
                 QStringList{"/d/c: not destroyed, you may not write to it: left where it is"});
        QCOMPARE(output.warnings(), QStringList{"/d/b: copy-on-write file system: btrfs"});
    }
};

QTEST_GUILESS_MAIN(ShredOutcomesTest)
#include "tst_shredoutcomes.moc"
