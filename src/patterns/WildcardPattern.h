#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patterns/FoldedText.h"

// One wildcard pattern, compiled once and matched against whole names without regard to case:
// "*" stands for any run of characters (also none), "?" for any one character, "#" for one
// digit 0 to 9, "[list]" for one character of the list, where two characters joined by a
// hyphen give the range between them by character code, "[!list]" for one character not in
// the list; every other character stands for itself. Name and pattern are both upper-cased
// before they are compared. A pattern with an unclosed bracket matches nothing.
class WildcardPattern {
  public:
    explicit WildcardPattern(QStringView pattern);

    // The pattern that matches exactly text, for text that is not meant as a pattern (an
    // address taken from a browser window): each "*", "?", "#" and "[" stands alone in a list
    // of its own ("[*]", "[?]", "[#]", "[[]").
    static QString literal(QStringView text);

    // False when the pattern cannot match anything because a bracket list is never closed.
    bool isValid() const { return m_valid; }
    const QString& text() const { return m_text; }

    bool matches(QStringView name) const;
    // The name already upper-cased with foldText or foldNativeName.
    bool matchesFolded(std::u32string_view name) const;

    // Whether a non-empty folded name that starts (ends) with c can match at all: a cheap test
    // that lets a list skip most of its patterns for most names.
    bool canStartWith(char32_t c) const;
    bool canEndWith(char32_t c) const;

    // A quick look at a name as the file system stores it (UTF-8 bytes), before it is folded:
    // false only where the whole match is sure to fail too. It checks the length and the
    // characters the pattern fixes at either end ("*.TMP" fixes the last four) as far as they
    // are plain ASCII bytes; whatever it cannot tell there is left to the whole match. Most
    // names of a drive fail it, so that they are never folded at all.
    bool mayMatchNative(std::string_view name) const;

  private:
    enum class Kind : std::uint8_t { Literal, AnyOne, Digit, List, Star };
    struct Token {
        Kind kind;
        char32_t value;  // the character of a Literal, the list index of a List
    };
    struct CharList {
        bool negated = false;
        std::uint64_t ascii[2] = {0, 0};                    // members below 128, one bit each
        std::vector<std::pair<char32_t, char32_t>> ranges;  // members from 128 on

        void add(char32_t first, char32_t last);
        bool contains(char32_t c) const;
    };

    void compile(const FoldedText& pattern);
    bool tokenMatches(const Token& token, char32_t c) const;
    bool matchesStarred(std::u32string_view name) const;

    QString m_text;
    std::vector<Token> m_tokens;
    std::vector<CharList> m_lists;
    bool m_valid = true;
    bool m_hasStar = false;
    // Tokens before the first star and after the last one: each matches exactly one character,
    // so they are checked against the two ends of a name before any backtracking.
    std::size_t m_headLength = 0;
    std::size_t m_tailLength = 0;
    std::size_t m_minimumLength = 0;  // tokens other than stars
    // The longest run of plain ASCII characters between the first and the last star ("~" of
    // "*.~*" is ".~"): a name of ASCII bytes can match only where it holds the run.
    std::string m_middleRun;
};
