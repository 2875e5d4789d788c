#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "patterns/WildcardPattern.h"

// Address patterns of the white and black lists: a row matches every address that begins with
// it, without regard to case, and may carry the wildcards of file-name patterns.
namespace UrlPatterns {

// The rows of one list, compiled once; empty rows match nothing.
class CompiledList {
  public:
    CompiledList() = default;
    explicit CompiledList(const QStringList& rows);

    bool matches(const QString& sUrl) const;

  private:
    std::vector<WildcardPattern> m_patterns;
};

// Whether sUrl matches one of the rows.
bool IsPresentInList(const QString& sUrl, const QStringList& rows);

}  // namespace UrlPatterns
