// GTK's recent-document list as any program may have left it: what is read and what a clean
// leaves behind must agree, a clean that drops nothing changes nothing, and the reader fed a few
// bytes at a time finds what it finds fed the whole file.
#include "FuzzFiles.h"
#include "desktop/RecentBookmarks.h"

namespace {

QStringList hrefsOf(const QList<RecentBookmarks::Bookmark>& bookmarks) {
    QStringList hrefs;
    for (const RecentBookmarks::Bookmark& bookmark : bookmarks)
        hrefs << bookmark.href;
    return hrefs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file = fuzzBytes(data, size);
    const auto bookmarks = RecentBookmarks::parse(file);
    const auto unchanged =
        RecentBookmarks::without(file, [](const RecentBookmarks::Bookmark&) { return false; });
    check(bookmarks.has_value() == unchanged.has_value(), "read and rewrite agree on the file");
    const qsizetype piece = size == 0 ? 1 : qsizetype(data[0] % 13) + 1;
    const auto inPieces = RecentBookmarks::parse(file, piece);
    check(inPieces.has_value() == bookmarks.has_value(), "pieces agree on the file");
    if (!bookmarks)
        return 0;
    check(hrefsOf(*inPieces) == hrefsOf(*bookmarks), "pieces find the same bookmarks");
    check(*unchanged == file, "dropping nothing keeps every byte");

    // Every other bookmark goes: the rest reads back in order.
    int index = 0;
    QStringList kept;
    const auto half = RecentBookmarks::without(file, [&](const RecentBookmarks::Bookmark& b) {
        const bool drop = index++ % 2 == 0;
        if (!drop)
            kept << b.href;
        return drop;
    });
    check(half.has_value(), "a partial clean writes");
    index = 0;
    const auto halfInPieces = RecentBookmarks::without(
        file, [&](const RecentBookmarks::Bookmark&) { return index++ % 2 == 0; }, piece);
    check(halfInPieces == half, "pieces leave the same bytes");
    const auto rest = RecentBookmarks::parse(*half);
    check(rest.has_value(), "what a partial clean leaves reads");
    check(hrefsOf(*rest) == kept, "the bookmarks not dropped are the ones left");

    const auto none =
        RecentBookmarks::without(file, [](const RecentBookmarks::Bookmark&) { return true; });
    check(none.has_value(), "a clean writes");
    const auto empty = RecentBookmarks::parse(*none);
    check(empty.has_value() && empty->isEmpty(), "a clean leaves a valid list with no bookmark");
    return 0;
}
