#include <QtTest>

#include "cleaning/CleanPreviewText.h"

namespace {

using Step = CleanCategories::Step;
using State = PreviewItem::State;

const QString kFirstLine = QStringLiteral("Preview: nothing has been deleted.");

// A caption that names its box, so that a wrong box shows.
QString captionOf(Options::Box box) {
    return QStringLiteral("Box %1").arg(int(box));
}

PreviewItem goes(const QString& what, qint64 bytes = -1, const QString& reason = {}) {
    return {what, bytes, State::WillGo, reason};
}

PreviewItem stays(const QString& what, const QString& reason, qint64 bytes = -1) {
    return {what, bytes, State::LeftAlone, reason};
}

CategoryListing listing(Step step, QList<PreviewItem> items) {
    return {step, true, std::move(items)};
}

QString text(const QStringList& lines) {
    return (QStringList{kFirstLine} + lines).join("\r\n");
}

}  // namespace

Q_DECLARE_METATYPE(QList<CategoryListing>)

// The listing of the window's Preview: what a reader of the status box, or a screen reader,
// is told of each category.
class TestCleanPreviewText : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listingText_data() {
        QTest::addColumn<QList<CategoryListing>>("listings");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing in the sweep")
            << QList<CategoryListing>{listing(Step::PatternSweep, {})}
            << text({"", "Files matching the search patterns: nothing to delete"});
        QTest::newRow("not previewed")
            << QList<CategoryListing>{{Step::TypedUrls, false, {}}}
            << text({"", captionOf(Options::Box::IeTypedUrls) + ": not previewed"});
        // What goes comes first, then what stays, whatever the listing's order; sizes that
        // mean nothing are neither shown nor added up.
        QTest::newRow("goes and stays")
            << QList<CategoryListing>{listing(
                   Step::RecycleBin,
                   {stays("/t/files/theirs", "it holds a folder you may not read", 4096),
                    goes("/t/files/a.txt", 512), goes("row 7"), goes("/t/files/b", 1536)})}
            << text({"",
                     captionOf(Options::Box::RecycleBin) + ": 3 to delete (2.0 KiB), 1 left alone",
                     "  delete /t/files/a.txt (512 bytes)", "  delete row 7",
                     "  delete /t/files/b (1.5 KiB)",
                     "  keep /t/files/theirs (it holds a folder you may not read)"});
        QTest::newRow("what survives a file that goes")
            << QList<CategoryListing>{listing(
                   Step::PatternSweep,
                   {goes("/d/linked.tmp", 14, "its content stays on disk: it has other names")})}
            << text({"", "Files matching the search patterns: 1 to delete (14 bytes), 0 left alone",
                     "  delete /d/linked.tmp (14 bytes), its content stays on disk: it has other "
                     "names"});
        QTest::newRow("unreadable folders")
            << QList<CategoryListing>{{Step::PatternSweep, true, {goes("/d/a.tmp", 1)}, 2}}
            << text({"", "Files matching the search patterns: 1 to delete (1 byte), 0 left alone",
                     "2 folders could not be read.", "  delete /d/a.tmp (1 byte)"});
        QTest::newRow("a name with a percent sign")
            << QList<CategoryListing>{listing(Step::Cookies, {goes("Cookie:me@a%2.test/")})}
            << text({"",
                     captionOf(Options::Box::IeCookies) + ": 1 to delete (0 bytes), 0 left alone",
                     "  delete Cookie:me@a%2.test/"});
        // Each category under its own heading, in the order given, a blank line before each.
        QTest::newRow("categories in order")
            << QList<CategoryListing>{listing(Step::Cache, {goes("https://a.test/", 10)}),
                                      listing(Step::Cookies, {stays("Cookie:me@k.test/", "kept")}),
                                      {Step::VisitedHistory, false, {}},
                                      listing(Step::PatternSweep, {})}
            << text({"",
                     captionOf(Options::Box::IeCache) + ": 1 to delete (10 bytes), 0 left alone",
                     "  delete https://a.test/ (10 bytes)", "",
                     captionOf(Options::Box::IeCookies) + ": 0 to delete (0 bytes), 1 left alone",
                     "  keep Cookie:me@k.test/ (kept)", "",
                     captionOf(Options::Box::IeVisitedUrls) + ": not previewed", "",
                     "Files matching the search patterns: nothing to delete"});

        // Each group is cut on its own, so that a few kept cookies show beside thousands that go.
        QList<PreviewItem> many;
        QStringList goneLines;
        for (int i = 0; i < CleanPreviewText::kItemsShown + 3; ++i) {
            many << goes(QStringLiteral("Cookie:me@%1.test/").arg(i));
            if (i < CleanPreviewText::kItemsShown)
                goneLines << QStringLiteral("  delete Cookie:me@%1.test/").arg(i);
        }
        many << stays("Cookie:me@kept.test/", "kept");
        QTest::newRow("many that go")
            << QList<CategoryListing>{listing(Step::Cookies, many)}
            << text(
                   QStringList{"", captionOf(Options::Box::IeCookies) +
                                       QStringLiteral(": %1 to delete (0 bytes), 1 left alone")
                                           .arg(CleanPreviewText::kItemsShown + 3)} +
                   goneLines +
                   QStringList{"  ... and 3 more to delete", "  keep Cookie:me@kept.test/ (kept)"});

        QList<PreviewItem> running;
        QStringList keptLines;
        for (int i = 0; i < CleanPreviewText::kItemsShown + 1; ++i) {
            running << stays(QStringLiteral("https://run.test/%1").arg(i), "its browser is running",
                             1);
            if (i < CleanPreviewText::kItemsShown)
                keptLines
                    << QStringLiteral("  keep https://run.test/%1 (its browser is running)").arg(i);
        }
        QTest::newRow("many that stay")
            << QList<CategoryListing>{listing(Step::Cache, running)}
            << text(QStringList{"", captionOf(Options::Box::IeCache) +
                                        QStringLiteral(": 0 to delete (0 bytes), %1 left alone")
                                            .arg(CleanPreviewText::kItemsShown + 1)} +
                    keptLines + QStringList{"  ... and 1 more left alone"});

        // Exactly as many as are shown: nothing is cut.
        QList<PreviewItem> exact;
        QStringList exactLines;
        for (int i = 0; i < CleanPreviewText::kItemsShown; ++i) {
            exact << goes(QStringLiteral("/d/%1.tmp").arg(i), 0);
            exactLines << QStringLiteral("  delete /d/%1.tmp (0 bytes)").arg(i);
        }
        QTest::newRow("as many as are shown")
            << QList<CategoryListing>{listing(Step::PatternSweep, exact)}
            << text(QStringList{"", QStringLiteral("Files matching the search patterns: %1 to "
                                                   "delete (0 bytes), 0 left alone")
                                        .arg(CleanPreviewText::kItemsShown)} +
                    exactLines);
    }
    void listingText() {
        QFETCH(QList<CategoryListing>, listings);
        QFETCH(QString, expected);
        const CleanPreviewText preview(captionOf, QLocale::c());
        QCOMPARE(preview.of(listings), expected);
    }

    // Every category with a box is named by that box's caption, the sweep by what it matches.
    void namesEachCategoryByItsBox() {
        const CleanPreviewText preview(captionOf, QLocale::c());
        for (const CleanCategories::Category& category : CleanCategories::inRunOrder()) {
            const QString expected = category.box ? captionOf(*category.box)
                                                  : QString("Files matching the search patterns");
            QCOMPARE(preview.nameOf(category.step), expected);
            QCOMPARE(preview.progress(category.step), "Previewing " + expected + " ...");
        }
    }

    void sizesFollowTheLocale() {
        const CleanPreviewText preview(captionOf, QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(
            preview.of({listing(Step::RecycleBin, {goes("/t/files/b", 1536)})}),
            text({"", captionOf(Options::Box::RecycleBin) + ": 1 to delete (1,5 KiB), 0 left alone",
                  "  delete /t/files/b (1,5 KiB)"}));
    }
};

QTEST_GUILESS_MAIN(TestCleanPreviewText)
#include "tst_cleanpreviewtext.moc"
