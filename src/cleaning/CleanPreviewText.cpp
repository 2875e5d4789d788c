#include "cleaning/CleanPreviewText.h"

#include "shredding/UnreadableFolders.h"

namespace {

using State = PreviewItem::State;

const QString kLineBreak = QStringLiteral("\r\n");

}  // namespace

CleanPreviewText::CleanPreviewText(BoxCaption caption, QLocale locale)
    : m_caption(std::move(caption)), m_locale(std::move(locale)) {}

QString CleanPreviewText::nameOf(CleanCategories::Step step) const {
    for (const CleanCategories::Category& category : CleanCategories::inRunOrder()) {
        if (category.step == step && category.box)
            return m_caption(*category.box);
    }
    return QStringLiteral("Files matching the search patterns");
}

QString CleanPreviewText::progress(CleanCategories::Step step) const {
    return QStringLiteral("Previewing ") + nameOf(step) + QStringLiteral(" ...");
}

QString CleanPreviewText::of(const QList<CategoryListing>& listings) const {
    QStringList lines{QStringLiteral("Preview: nothing has been deleted.")};
    for (const CategoryListing& listing : listings) {
        // A blank line before each heading keeps the categories apart.
        lines << QString();
        lines << linesOf(listing);
    }
    return lines.join(kLineBreak);
}

QStringList CleanPreviewText::linesOf(const CategoryListing& listing) const {
    QStringList lines{heading(listing)};
    if (const QString unread = UnreadableFolders::line(listing.unreadableFolders);
        !unread.isEmpty())
        lines << unread;
    for (const State state : {State::WillGo, State::LeftAlone}) {
        qsizetype shown = 0;
        for (const PreviewItem& item : listing.items) {
            if (item.state == state && shown++ < kItemsShown)
                lines << itemLine(item);
        }
        if (shown > kItemsShown)
            lines << QStringLiteral("  ... and %1 more %2")
                         .arg(shown - kItemsShown)
                         .arg(state == State::WillGo ? QStringLiteral("to delete")
                                                     : QStringLiteral("left alone"));
    }
    return lines;
}

QString CleanPreviewText::heading(const CategoryListing& listing) const {
    const QString name = nameOf(listing.step);
    if (!listing.previewed)
        return name + QStringLiteral(": not previewed");
    if (listing.items.isEmpty())
        return name + QStringLiteral(": nothing to delete");
    // In one pass: a name may hold a "%".
    return QStringLiteral("%1: %2 to delete (%3), %4 left alone")
        .arg(name, QString::number(listing.count(State::WillGo)), size(listing.bytesToGo()),
             QString::number(listing.count(State::LeftAlone)));
}

QString CleanPreviewText::itemLine(const PreviewItem& item) const {
    if (item.state == State::LeftAlone)
        return QStringLiteral("  keep ") + item.what + QStringLiteral(" (") + item.reason + ')';
    QString line = QStringLiteral("  delete ") + item.what;
    if (item.bytes >= 0)
        line += QStringLiteral(" (") + size(item.bytes) + ')';
    if (!item.reason.isEmpty())
        line += QStringLiteral(", ") + item.reason;
    return line;
}

QString CleanPreviewText::size(qint64 bytes) const {
    // Qt writes "1 bytes".
    if (bytes == 1)
        return QStringLiteral("1 byte");
    return m_locale.formattedDataSize(bytes, 1);
}
