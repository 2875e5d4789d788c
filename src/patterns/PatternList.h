#pragma once

#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

#include "patterns/FoldedText.h"
#include "patterns/WildcardPattern.h"

// A list of name patterns compiled once per search and then tested in memory for every file:
// the name is upper-cased once and tried against each pattern in list order.
class PatternList {
  public:
    PatternList() = default;
    // The patterns as given; callers trim them as their file format says.
    explicit PatternList(const QStringList& patterns);

    bool isEmpty() const { return m_patterns.empty(); }
    int size() const { return int(m_patterns.size()); }
    const WildcardPattern& at(int index) const { return m_patterns[index]; }

    // The index of the first pattern the whole name matches, or -1.
    int firstMatch(QStringView name) const;
    // The same for a name as the file system stores it (UTF-8 bytes).
    int firstMatchNative(std::string_view name) const;
    // The same with room of the caller's for the folded name: several threads may match
    // names against one list this way at the same time, each with its own room.
    int firstMatchNative(std::string_view name, FoldedText& folded) const;

  private:
    int firstMatchFolded(const FoldedText& folded) const;
    const std::uint64_t* candidates(const std::vector<std::uint64_t>& table, char32_t c) const;

    std::vector<WildcardPattern> m_patterns;
    // For each character below 128, a bit set of the patterns that a name starting (ending)
    // with it can match; row 128 holds every pattern, for all other characters. A name is
    // tested only against the patterns in both of its rows, in list order. A name as the file
    // system stores it takes its rows from its first and last bytes (row 128 for a byte of a
    // character beyond ASCII, which may fold to anything), and is folded only once one of its
    // candidates has passed the pattern's quick look at the bytes.
    std::size_t m_words = 0;
    std::vector<std::uint64_t> m_firstTable;
    std::vector<std::uint64_t> m_lastTable;
    // Reused for every name so that a walk over a drive folds names without allocating, by the
    // calls that take no room of their own: those are for one thread at a time.
    mutable FoldedText m_folded;
};
