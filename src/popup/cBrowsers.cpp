#include "popup/cBrowsers.h"

#include <limits>

BrowserPageRef cBrowsers::item(int index) const {
    if (index < 1 || index > m_colItems.size())
        return nullptr;
    return m_colItems[index - 1];
}

qint16 cBrowsers::Count() const {
    return static_cast<qint16>(
        std::min<qsizetype>(m_colItems.size(), std::numeric_limits<qint16>::max()));
}
