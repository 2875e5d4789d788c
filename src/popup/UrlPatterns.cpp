#include "popup/UrlPatterns.h"

namespace UrlPatterns {

CompiledList::CompiledList(const QStringList& rows) {
    m_patterns.reserve(rows.size());
    for (const QString& row : rows) {
        if (!row.isEmpty())
            m_patterns.emplace_back(QString(row + QLatin1Char('*')));
    }
}

bool CompiledList::matches(const QString& sUrl) const {
    for (const WildcardPattern& pattern : m_patterns) {
        if (pattern.matches(sUrl))
            return true;
    }
    return false;
}

bool IsPresentInList(const QString& sUrl, const QStringList& rows) {
    return CompiledList(rows).matches(sUrl);
}

}  // namespace UrlPatterns
