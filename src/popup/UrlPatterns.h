#pragma once

#include <QString>
#include <QStringList>

// Address patterns of the white and black lists: a row matches every address that begins with
// it, without regard to case, and may carry the wildcards of file-name patterns.
namespace UrlPatterns {

// Whether sUrl matches one of the rows; empty rows match nothing.
bool IsPresentInList(const QString& sUrl, const QStringList& rows);

}  // namespace UrlPatterns
