#include "popup/UrlPatterns.h"

#include "patterns/WildcardPattern.h"

namespace UrlPatterns {

bool IsPresentInList(const QString& sUrl, const QStringList& rows) {
    for (const QString& row : rows) {
        if (row.isEmpty())
            continue;
        if (WildcardPattern(QString(row + QLatin1Char('*'))).matches(sUrl))
            return true;
    }
    return false;
}

}  // namespace UrlPatterns
