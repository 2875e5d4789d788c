// The recent-document list read a piece at a time gives what reading it whole gave: the same
// bookmarks and, when some are taken out, the same bytes, whatever the size of the pieces.
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtTest>

#include "desktop/RecentBookmarks.h"

namespace {

// The list as it was read before: decoded whole, parsed whole.
namespace wholeText {

const QLatin1String kBookmarkNamespace("http://www.freedesktop.org/standards/desktop-bookmarks");

// Where a bookmark element stands in the text, in UTF-16 units: [start, end).
struct Place {
    RecentBookmarks::Bookmark bookmark;
    qint64 start = 0;
    qint64 end = 0;
};

// The program an exec line starts: GLib writes it shell-quoted ("'totem %u'").
QString programOf(const QString& exec) {
    QString text = exec.trimmed();
    if (text.size() >= 2 && (text.front() == QLatin1Char('\'') || text.front() == QLatin1Char('"')))
        text = text.mid(1);
    const QString word = text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    QString program = QFileInfo(word).fileName();
    while (program.endsWith(QLatin1Char('\'')) || program.endsWith(QLatin1Char('"')))
        program.chop(1);
    return program;
}

RecentBookmarks::Bookmark readBookmark(QXmlStreamReader& reader) {
    RecentBookmarks::Bookmark bookmark;
    bookmark.href = reader.attributes().value(QLatin1String("href")).toString();
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (reader.namespaceUri() == kBookmarkNamespace &&
                reader.name() == QLatin1String("application")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                bookmark.applications << attributes.value(QLatin1String("name")).toString();
                const QString program =
                    programOf(attributes.value(QLatin1String("exec")).toString());
                if (!program.isEmpty())
                    bookmark.applications << program;
            }
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    return bookmark;
}

// The bookmarks with their places; nothing when the text is no well-formed XBEL document.
std::optional<QList<Place>> places(const QString& text) {
    QXmlStreamReader reader(text);
    QList<Place> found;
    bool root = false;
    while (!reader.atEnd()) {
        const qint64 start = reader.characterOffset();
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (!root) {
            if (reader.name() != QLatin1String("xbel") || !reader.namespaceUri().isEmpty())
                return std::nullopt;
            root = true;
            continue;
        }
        if (reader.name() != QLatin1String("bookmark") || !reader.namespaceUri().isEmpty()) {
            reader.skipCurrentElement();
            continue;
        }
        Place place;
        // The reader may have taken the element's '<' with the text before it.
        place.start = text.lastIndexOf(QLatin1Char('<'), start);
        place.bookmark = readBookmark(reader);
        place.end = reader.characterOffset();
        found << place;
    }
    if (reader.hasError() || !root)
        return std::nullopt;
    return found;
}

// The text of an XBEL file; nothing when its bytes are not UTF-8 (GLib reads nothing else, and
// decoding them would not give the same bytes back).
std::optional<QString> decoded(const QByteArray& file) {
    QString text = QString::fromUtf8(file);
    if (text.toUtf8() != file)
        return std::nullopt;
    return text;
}

// Widens [start, end) over the blanks before it and the blanks and one line end after it, so
// that no empty line is left where the element stood.
void widenToLines(const QString& text, qint64* start, qint64* end) {
    qint64 before = *start;
    while (before > 0 &&
           (text[before - 1] == QLatin1Char(' ') || text[before - 1] == QLatin1Char('\t')))
        --before;
    if (before > 0 && text[before - 1] != QLatin1Char('\n'))
        return;
    qint64 after = *end;
    while (after < text.size() &&
           (text[after] == QLatin1Char(' ') || text[after] == QLatin1Char('\t')))
        ++after;
    if (after < text.size() && text[after] == QLatin1Char('\r'))
        ++after;
    if (after < text.size() && text[after] == QLatin1Char('\n')) {
        *start = before;
        *end = after + 1;
    }
}

std::optional<QList<RecentBookmarks::Bookmark>> parse(const QByteArray& file) {
    const std::optional<QString> text = decoded(file);
    if (!text)
        return std::nullopt;
    const std::optional<QList<Place>> found = places(*text);
    if (!found)
        return std::nullopt;
    QList<RecentBookmarks::Bookmark> bookmarks;
    for (const Place& place : *found)
        bookmarks << place.bookmark;
    return bookmarks;
}

std::optional<QByteArray> without(
    const QByteArray& file, const std::function<bool(const RecentBookmarks::Bookmark&)>& drop) {
    const std::optional<QString> text = decoded(file);
    if (!text)
        return std::nullopt;
    const std::optional<QList<Place>> found = places(*text);
    if (!found)
        return std::nullopt;
    QString kept;
    qint64 from = 0;
    for (const Place& place : *found) {
        if (!drop(place.bookmark))
            continue;
        qint64 start = place.start;
        qint64 end = place.end;
        widenToLines(*text, &start, &end);
        kept += QStringView(*text).mid(from, start - from);
        from = end;
    }
    if (from == 0)
        return file;
    kept += QStringView(*text).mid(from);
    return kept.toUtf8();
}

}  // namespace wholeText

const QByteArray kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n>\n";

QByteArray bookmark(const QByteArray& href, const QByteArray& program,
                    const QByteArray& lineEnd = "\n") {
    return "  <bookmark href=\"" + href + "\" added=\"2026-01-02T10:20:30Z\">" + lineEnd +
           "    <info>" + lineEnd + "      <metadata owner=\"http://freedesktop.org\">" + lineEnd +
           "        <mime:mime-type type=\"text/plain\"/>" + lineEnd +
           "        <bookmark:applications>" + lineEnd + "          <bookmark:application name=\"" +
           program + "\" exec=\"&apos;" + program + " %u&apos;\" count=\"1\"/>" + lineEnd +
           "        </bookmark:applications>" + lineEnd + "      </metadata>" + lineEnd +
           "    </info>" + lineEnd + "  </bookmark>" + lineEnd;
}

QStringList hrefsOf(const QList<RecentBookmarks::Bookmark>& bookmarks) {
    QStringList hrefs;
    for (const RecentBookmarks::Bookmark& b : bookmarks)
        hrefs << b.href + "|" + b.applications.join(',');
    return hrefs;
}

}  // namespace

class RecentBookmarksTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void sameAsReadWhole_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray gedit = bookmark("file:///home/u/caf%C3%A9.txt", "gedit");
        const QByteArray totem =
            bookmark("file:///home/u/n\xC3\xB6te-\xF0\x9F\x8E\xB5.mp4", "totem");
        QTest::newRow("GLib's own") << kHead + gedit + totem + gedit + totem + "</xbel>\n";
        QTest::newRow("CR LF") << kHead + bookmark("file:///a", "totem", "\r\n") +
                                      bookmark("file:///b", "gedit", "\r\n") + "</xbel>\r\n";
        QTest::newRow("on one line") << QByteArray(
            "<xbel><bookmark href=\"file:///a\"/><bookmark href=\"file:///b\">"
            "<info/></bookmark>  <bookmark href=\"file:///c\"/></xbel>");
        QTest::newRow("another encoding declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<xbel>\n") +
                   bookmark("file:///\xC3\xA9t\xC3\xA9", "totem") + "</xbel>\n";
        QTest::newRow("an unknown encoding declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n<xbel>\n") +
                   bookmark("file:///a", "totem") + "</xbel>\n";
        QTest::newRow("UTF-16 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<xbel>\n") +
                   bookmark("file:///a", "totem") + "</xbel>\n";
        QTest::newRow("comments, other elements and text")
            << kHead +
                   "  <!-- <bookmark href=\"no\"/> -->\n  <folder><bookmark href=\"x\"/>"
                   "</folder>\n  text &amp; more\n" +
                   totem + "\t<![CDATA[<bookmark>]]>\n" + gedit + "</xbel>";
        QTest::newRow("a comment after the root")
            << kHead + totem + "</xbel>\n<!-- GLib wrote this -->\n<?pi data?>\n";
        QTest::newRow("an element after the root") << kHead + totem + "</xbel>\n</bookmark\n>\n";
        QTest::newRow("text after the root") << kHead + totem + "</xbel> and more";
        QTest::newRow("not UTF-8") << kHead + "  <bookmark href=\"\xE9\"/>\n</xbel>\n";
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + kHead + totem + "</xbel>\n";
        QTest::newRow("cut short") << kHead + totem + gedit.left(40);
        QTest::newRow("another root") << QByteArray("<list><bookmark href=\"a\"/></list>");
        QTest::newRow("empty") << QByteArray();
    }

    void sameAsReadWhole() {
        QFETCH(QByteArray, file);
        const auto dropOdd = [] {
            return
                [index = 0](const RecentBookmarks::Bookmark&) mutable { return index++ % 2 == 0; };
        };
        const auto players = [](const RecentBookmarks::Bookmark& b) {
            return b.applications.contains("totem");
        };
        const auto all = [](const RecentBookmarks::Bookmark&) { return true; };
        const auto none = [](const RecentBookmarks::Bookmark&) { return false; };

        const auto parsed = wholeText::parse(file);
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7),
                                      qsizetype(64), RecentBookmarks::kPieceSize}) {
            const QByteArray name = "pieces of " + QByteArray::number(piece);
            const auto now = RecentBookmarks::parse(file, piece);
            QVERIFY2(now.has_value() == parsed.has_value(), name);
            if (parsed)
                QCOMPARE(hrefsOf(*now), hrefsOf(*parsed));
            QCOMPARE(RecentBookmarks::without(file, players, piece),
                     wholeText::without(file, players));
            QCOMPARE(RecentBookmarks::without(file, all, piece), wholeText::without(file, all));
            QCOMPARE(RecentBookmarks::without(file, none, piece), wholeText::without(file, none));
            QCOMPARE(RecentBookmarks::without(file, dropOdd(), piece),
                     wholeText::without(file, dropOdd()));
        }
    }
};

QTEST_GUILESS_MAIN(RecentBookmarksTest)
#include "tst_recentbookmarks.moc"
