#include "patterns/PatternList.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t kRows = 129;  // the characters below 128 and one row for all others

}  // namespace

PatternList::PatternList(const QStringList& patterns) {
    m_patterns.reserve(patterns.size());
    for (const QString& pattern : patterns)
        m_patterns.emplace_back(pattern);

    m_words = (m_patterns.size() + 63) / 64;
    m_firstTable.assign(kRows * m_words, 0);
    m_lastTable.assign(kRows * m_words, 0);
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        const std::uint64_t bit = std::uint64_t(1) << (i % 64);
        for (std::size_t row = 0; row < kRows; ++row) {
            const std::size_t word = row * m_words + i / 64;
            const bool other = row == kRows - 1;
            if (other || m_patterns[i].canStartWith(char32_t(row)))
                m_firstTable[word] |= bit;
            if (other || m_patterns[i].canEndWith(char32_t(row)))
                m_lastTable[word] |= bit;
        }
    }
}

const std::uint64_t* PatternList::candidates(const std::vector<std::uint64_t>& table,
                                             char32_t c) const {
    return table.data() + std::min<std::size_t>(c, kRows - 1) * m_words;
}

int PatternList::firstMatch(QStringView name) const {
    foldText(name, m_folded);
    return firstMatchFolded(m_folded);
}

int PatternList::firstMatchNative(std::string_view name) const {
    return firstMatchNative(name, m_folded);
}

namespace {

// The row of a name's first or last byte: an ASCII character folds as that byte does.
char32_t rowOfByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x80)
        return char32_t(kRows - 1);
    return (value >= 'a' && value <= 'z') ? char32_t(value - ('a' - 'A')) : char32_t(value);
}

}  // namespace

int PatternList::firstMatchNative(std::string_view name, FoldedText& folded) const {
    if (name.empty()) {
        folded.clear();
        return firstMatchFolded(folded);
    }
    const std::uint64_t* first = candidates(m_firstTable, rowOfByte(name.front()));
    const std::uint64_t* last = candidates(m_lastTable, rowOfByte(name.back()));
    bool isFolded = false;
    for (std::size_t word = 0; word < m_words; ++word) {
        for (std::uint64_t bits = first[word] & last[word]; bits != 0; bits &= bits - 1) {
            const std::size_t i = word * 64 + std::size_t(std::countr_zero(bits));
            if (!m_patterns[i].mayMatchNative(name))
                continue;
            if (!isFolded) {
                foldNativeName(name, folded);
                isFolded = true;
            }
            if (m_patterns[i].matchesFolded(folded))
                return int(i);
        }
    }
    return -1;
}

int PatternList::firstMatchFolded(const FoldedText& folded) const {
    if (folded.empty()) {
        for (std::size_t i = 0; i < m_patterns.size(); ++i) {
            if (m_patterns[i].matchesFolded(folded))
                return int(i);
        }
        return -1;
    }
    const std::uint64_t* first = candidates(m_firstTable, folded.front());
    const std::uint64_t* last = candidates(m_lastTable, folded.back());
    for (std::size_t word = 0; word < m_words; ++word) {
        for (std::uint64_t bits = first[word] & last[word]; bits != 0; bits &= bits - 1) {
            const std::size_t i = word * 64 + std::size_t(std::countr_zero(bits));
            if (m_patterns[i].matchesFolded(folded))
                return int(i);
        }
    }
    return -1;
}
