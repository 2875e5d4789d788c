#include "cleaning/CleanPreview.h"

#include <algorithm>

qsizetype CategoryListing::count(PreviewItem::State state) const {
    return std::count_if(items.begin(), items.end(),
                         [state](const PreviewItem& item) { return item.state == state; });
}

qint64 CategoryListing::bytesToGo() const {
    qint64 bytes = 0;
    for (const PreviewItem& item : items) {
        if (item.state == PreviewItem::State::WillGo && item.bytes > 0)
            bytes += item.bytes;
    }
    return bytes;
}
