#include "desktop/RecentBookmarks.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace RecentBookmarks {
namespace {

const QLatin1String kBookmarkNamespace("http://www.freedesktop.org/standards/desktop-bookmarks");

// Where a bookmark element stands in the text, in UTF-16 units: [start, end).
struct Place {
    Bookmark bookmark;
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

Bookmark readBookmark(QXmlStreamReader& reader) {
    Bookmark bookmark;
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

}  // namespace

std::optional<QList<Bookmark>> parse(const QByteArray& file) {
    const std::optional<QString> text = decoded(file);
    if (!text)
        return std::nullopt;
    const std::optional<QList<Place>> found = places(*text);
    if (!found)
        return std::nullopt;
    QList<Bookmark> bookmarks;
    for (const Place& place : *found)
        bookmarks << place.bookmark;
    return bookmarks;
}

std::optional<QByteArray> without(const QByteArray& file,
                                  const std::function<bool(const Bookmark&)>& drop) {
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

}  // namespace RecentBookmarks
