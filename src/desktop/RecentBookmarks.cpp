#include "desktop/RecentBookmarks.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include "fs/Utf8Sequence.h"

namespace RecentBookmarks {
namespace {

const QLatin1String kBookmarkNamespace("http://www.freedesktop.org/standards/desktop-bookmarks");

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

// Whether the bytes are UTF-8 as GLib reads it, and as decoding and encoding them again would
// give them back: no byte-order mark at the start (Qt's decoder drops it), every sequence valid.
bool isUtf8(const QByteArray& file) {
    if (file.startsWith("\xEF\xBB\xBF"))
        return false;
    const std::string_view text(file.constData(), size_t(file.size()));
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int length = decodeUtf8Sequence(text, i, codePoint);
        if (length == 0)
            return false;
        i += size_t(length);
    }
    return true;
}

// The XML reader over a file given to it a piece at a time, so that it never holds more than
// a piece of the text decoded (a whole list decoded is twice the file); and where a character
// offset of the reader, counted in UTF-16 units, falls in the file's bytes.
class PiecewiseReader {
  public:
    PiecewiseReader(const QByteArray& file, qsizetype pieceSize)
        : m_file(file), m_pieceSize(std::max<qsizetype>(pieceSize, 1)) {
        // The text is UTF-8 whatever its declaration names, as GLib reads it.
        m_reader.addData(QString());
        feed();
    }

    QXmlStreamReader& reader() { return m_reader; }
    bool hasError() const { return m_reader.hasError() || m_brokenTail; }

    // The next token; a piece ending inside one is followed by the next piece.
    QXmlStreamReader::TokenType readNext() {
        for (;;) {
            const QXmlStreamReader::TokenType type = m_reader.readNext();
            if (type == QXmlStreamReader::StartElement) {
                ++m_depth;
            } else if (type == QXmlStreamReader::EndElement && --m_depth == 0) {
                m_rootEnd = m_reader.characterOffset();
            } else if (type == QXmlStreamReader::EndDocument && m_fed < m_file.size()) {
                // A piece that ends right after the root element ends the document for the
                // reader; what follows must still be what may follow a root.
                m_brokenTail = !isWellFormedTail(byteAt(m_rootEnd));
            } else if (type == QXmlStreamReader::Invalid &&
                       m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError &&
                       m_fed < m_file.size()) {
                feed();
                continue;
            }
            return type;
        }
    }

    void skipCurrentElement() {
        int depth = 1;
        while (depth > 0 && readNext() != QXmlStreamReader::Invalid) {
            if (m_reader.isEndElement())
                --depth;
            else if (m_reader.isStartElement())
                ++depth;
        }
    }

    // The byte at which a character offset falls. Offsets are asked for mostly in order: the
    // walk goes on from the last one asked.
    qsizetype byteAt(qint64 characterOffset) {
        while (m_characters < characterOffset && m_byte < m_file.size()) {
            const unsigned char lead = static_cast<unsigned char>(m_file[m_byte]);
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            m_byte += length;
            m_characters += length == 4 ? 2 : 1;
        }
        while (m_characters > characterOffset && m_byte > 0) {
            --m_byte;
            while (m_byte > 0 && (static_cast<unsigned char>(m_file[m_byte]) & 0xC0) == 0x80)
                --m_byte;
            m_characters -= static_cast<unsigned char>(m_file[m_byte]) >= 0xF0 ? 2 : 1;
        }
        return std::min(m_byte, m_file.size());
    }

  private:
    // Whether the bytes from start on may stand after a root element: blanks, comments and
    // processing instructions only. They are read after an empty root of their own.
    bool isWellFormedTail(qsizetype start) const {
        QXmlStreamReader tail;
        tail.addData(QString());
        tail.addData(QByteArray("<x/>"));
        tail.addData(QByteArray::fromRawData(m_file.constData() + start, m_file.size() - start));
        while (!tail.atEnd())
            tail.readNext();
        return !tail.hasError();
    }

    void feed() {
        const qsizetype size = std::min(m_pieceSize, m_file.size() - m_fed);
        // A view of the file's bytes, not a copy.
        m_reader.addData(QByteArray::fromRawData(m_file.constData() + m_fed, size));
        m_fed += size;
    }

    const QByteArray& m_file;
    qsizetype m_pieceSize;
    qsizetype m_fed = 0;
    QXmlStreamReader m_reader;
    qint64 m_characters = 0;
    qsizetype m_byte = 0;
    int m_depth = 0;
    qint64 m_rootEnd = 0;
    bool m_brokenTail = false;
};

Bookmark readBookmark(PiecewiseReader& pieces) {
    QXmlStreamReader& reader = pieces.reader();
    Bookmark bookmark;
    bookmark.href = reader.attributes().value(QLatin1String("href")).toString();
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        pieces.readNext();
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

// Calls found(bookmark, start, end) for the bookmark elements in file order, with the bytes
// [start, end) each stands on, until it returns false; false when the file is no well-formed
// XBEL document in UTF-8 (as far as it was read).
bool walkBookmarks(const QByteArray& file, qsizetype pieceSize,
                   const std::function<bool(const Bookmark&, qsizetype, qsizetype)>& found) {
    if (!isUtf8(file))
        return false;
    PiecewiseReader pieces(file, pieceSize);
    QXmlStreamReader& reader = pieces.reader();
    bool root = false;
    while (!reader.atEnd()) {
        const qint64 before = reader.characterOffset();
        pieces.readNext();
        if (!reader.isStartElement())
            continue;
        if (!root) {
            if (reader.name() != QLatin1String("xbel") || !reader.namespaceUri().isEmpty())
                return false;
            root = true;
            continue;
        }
        if (reader.name() != QLatin1String("bookmark") || !reader.namespaceUri().isEmpty()) {
            pieces.skipCurrentElement();
            continue;
        }
        // The reader may have taken the element's '<' with the text before it.
        const qsizetype start = file.lastIndexOf('<', pieces.byteAt(before));
        const Bookmark bookmark = readBookmark(pieces);
        const qsizetype end = pieces.byteAt(reader.characterOffset());
        if (!pieces.hasError() && !found(bookmark, start, end))
            return true;
    }
    return !pieces.hasError() && root;
}

// Widens [start, end) over the blanks before it and the blanks and one line end after it, so
// that no empty line is left where the element stood.
void widenToLines(const QByteArray& text, qsizetype* start, qsizetype* end) {
    qsizetype before = *start;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t'))
        --before;
    if (before > 0 && text[before - 1] != '\n')
        return;
    qsizetype after = *end;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t'))
        ++after;
    if (after < text.size() && text[after] == '\r')
        ++after;
    if (after < text.size() && text[after] == '\n') {
        *start = before;
        *end = after + 1;
    }
}

}  // namespace

bool visit(const QByteArray& file, const std::function<bool(const Bookmark&)>& visitor,
           qsizetype pieceSize) {
    return walkBookmarks(file, pieceSize, [&](const Bookmark& bookmark, qsizetype, qsizetype) {
        return visitor(bookmark);
    });
}

std::optional<QList<Bookmark>> parse(const QByteArray& file, qsizetype pieceSize) {
    QList<Bookmark> bookmarks;
    if (!visit(
            file,
            [&](const Bookmark& bookmark) {
                bookmarks << bookmark;
                return true;
            },
            pieceSize))
        return std::nullopt;
    return bookmarks;
}

std::optional<QByteArray> without(const QByteArray& file,
                                  const std::function<bool(const Bookmark&)>& drop,
                                  qsizetype pieceSize) {
    // The kept bytes are copied out only once a bookmark goes: a list that keeps everything is
    // the file itself.
    QByteArray kept;
    qsizetype from = 0;
    const bool read = walkBookmarks(file, pieceSize,
                                    [&](const Bookmark& bookmark, qsizetype start, qsizetype end) {
                                        if (!drop(bookmark))
                                            return true;
                                        widenToLines(file, &start, &end);
                                        if (kept.isNull())
                                            kept.reserve(file.size());
                                        kept.append(file.constData() + from, start - from);
                                        from = end;
                                        return true;
                                    });
    if (!read)
        return std::nullopt;
    if (from == 0)
        return file;
    kept.append(file.constData() + from, file.size() - from);
    return kept;
}

}  // namespace RecentBookmarks
