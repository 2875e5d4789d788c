#include "shredding/PatternList.h"

PatternList::PatternList(const QStringList& patterns) {
    m_patterns.reserve(patterns.size());
    for (const QString& pattern : patterns)
        m_patterns.emplace_back(pattern);
}

int PatternList::firstMatch(QStringView name) const {
    foldText(name, m_folded);
    return firstMatchFolded();
}

int PatternList::firstMatchNative(std::string_view name) const {
    foldNativeName(name, m_folded);
    return firstMatchFolded();
}

int PatternList::firstMatchFolded() const {
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        if (m_patterns[i].matchesFolded(m_folded))
            return int(i);
    }
    return -1;
}
