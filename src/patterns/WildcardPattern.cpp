#include "patterns/WildcardPattern.h"

#include <algorithm>

WildcardPattern::WildcardPattern(QStringView pattern) : m_text(pattern.toString()) {
    FoldedText folded;
    foldText(pattern, folded);
    compile(folded);
}

QString WildcardPattern::literal(QStringView text) {
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern;
}

void WildcardPattern::CharList::add(char32_t first, char32_t last) {
    if (first > last)
        std::swap(first, last);
    for (char32_t c = first; c < 128 && c <= last; ++c)
        ascii[c / 64] |= std::uint64_t(1) << (c % 64);
    if (last >= 128)
        ranges.emplace_back(std::max<char32_t>(first, 128), last);
}

bool WildcardPattern::CharList::contains(char32_t c) const {
    bool member = false;
    if (c < 128) {
        member = (ascii[c / 64] >> (c % 64)) & 1;
    } else {
        member = std::any_of(ranges.begin(), ranges.end(), [c](const auto& range) {
            return c >= range.first && c <= range.second;
        });
    }
    return member != negated;
}

void WildcardPattern::compile(const FoldedText& pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        switch (c) {
            case U'*':
                if (m_tokens.empty() || m_tokens.back().kind != Kind::Star)
                    m_tokens.push_back({Kind::Star, 0});
                break;
            case U'?':
                m_tokens.push_back({Kind::AnyOne, 0});
                break;
            case U'#':
                m_tokens.push_back({Kind::Digit, 0});
                break;
            case U'[': {
                const std::size_t close = pattern.find(U']', i + 1);
                if (close == FoldedText::npos) {
                    m_valid = false;
                    return;
                }
                CharList list;
                std::size_t k = i + 1;
                if (k < close && pattern[k] == U'!') {
                    list.negated = true;
                    ++k;
                }
                for (; k < close; ++k) {
                    if (k + 2 < close && pattern[k + 1] == U'-') {
                        list.add(pattern[k], pattern[k + 2]);
                        k += 2;
                    } else {
                        list.add(pattern[k], pattern[k]);
                    }
                }
                m_lists.push_back(std::move(list));
                m_tokens.push_back({Kind::List, char32_t(m_lists.size() - 1)});
                i = close;
                break;
            }
            default:
                m_tokens.push_back({Kind::Literal, c});
                break;
        }
    }

    const auto isStar = [](const Token& token) { return token.kind == Kind::Star; };
    const auto firstStar = std::find_if(m_tokens.begin(), m_tokens.end(), isStar);
    m_hasStar = firstStar != m_tokens.end();
    m_minimumLength = m_tokens.size() - std::count_if(m_tokens.begin(), m_tokens.end(), isStar);
    if (m_hasStar) {
        m_headLength = firstStar - m_tokens.begin();
        const auto lastStar = std::find_if(m_tokens.rbegin(), m_tokens.rend(), isStar);
        m_tailLength = lastStar - m_tokens.rbegin();
        std::string run;
        for (std::size_t i = m_headLength; i < m_tokens.size() - m_tailLength; ++i) {
            const Token& token = m_tokens[i];
            if (token.kind == Kind::Literal && token.value < 0x80) {
                run += char(token.value);
                if (run.size() > m_middleRun.size())
                    m_middleRun = run;
            } else {
                run.clear();
            }
        }
    }
}

bool WildcardPattern::tokenMatches(const Token& token, char32_t c) const {
    switch (token.kind) {
        case Kind::Literal:
            return c == token.value;
        case Kind::AnyOne:
            return true;
        case Kind::Digit:
            return c >= U'0' && c <= U'9';
        case Kind::List:
            return m_lists[token.value].contains(c);
        case Kind::Star:
            break;
    }
    return false;
}

bool WildcardPattern::canStartWith(char32_t c) const {
    if (!m_valid || m_tokens.empty())
        return false;
    const Token& first = m_tokens.front();
    return first.kind == Kind::Star || tokenMatches(first, c);
}

bool WildcardPattern::canEndWith(char32_t c) const {
    if (!m_valid || m_tokens.empty())
        return false;
    const Token& last = m_tokens.back();
    return last.kind == Kind::Star || tokenMatches(last, c);
}

namespace {

char32_t asciiUpper(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ? char32_t(byte - ('a' - 'A')) : char32_t(byte);
}

}  // namespace

// A byte below 128 is a character of its own in UTF-8 and folds to an ASCII character; the
// bytes of any other character are 128 or more, and such a character may fold to anything
// (the dotless i folds to I). So the fixed ends are compared byte for byte up to the first
// byte of 128 or more seen from that end, and no further. A name has no more characters than
// bytes, so one shorter in bytes than the pattern's fixed characters cannot match either.
bool WildcardPattern::mayMatchNative(std::string_view name) const {
    if (!m_valid || name.size() < m_minimumLength)
        return false;
    const std::size_t size = name.size();
    const std::size_t tail = m_hasStar ? m_tailLength : m_tokens.size();
    const std::size_t head = m_hasStar ? m_headLength : m_tokens.size();
    for (std::size_t i = 0; i < tail; ++i) {
        const auto byte = static_cast<unsigned char>(name[size - 1 - i]);
        if (byte >= 0x80)
            break;
        if (!tokenMatches(m_tokens[m_tokens.size() - 1 - i], asciiUpper(byte)))
            return false;
        if (!m_hasStar && i + 1 == tail && size > tail) {
            // Every byte from the end was a character of its own: the name is longer.
            return false;
        }
    }
    for (std::size_t i = 0; i < head && i < size; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x80)
            break;
        if (!tokenMatches(m_tokens[i], asciiUpper(byte)))
            return false;
    }
    if (m_middleRun.empty())
        return true;
    // Between the fixed ends, a name of ASCII bytes folds byte for byte.
    const std::string_view middle = name.substr(head, size - head - tail);
    if (middle.size() < m_middleRun.size())
        return false;
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (!std::all_of(name.begin(), name.end(), isAscii))
        return true;
    const auto sameFolded = [](char a, char b) {
        return asciiUpper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    };
    return std::search(middle.begin(), middle.end(), m_middleRun.begin(), m_middleRun.end(),
                       sameFolded) != middle.end();
}

bool WildcardPattern::matches(QStringView name) const {
    FoldedText folded;
    foldText(name, folded);
    return matchesFolded(folded);
}

bool WildcardPattern::matchesFolded(std::u32string_view name) const {
    if (!m_valid || name.size() < m_minimumLength)
        return false;
    if (!m_hasStar) {
        if (name.size() != m_tokens.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (!tokenMatches(m_tokens[i], name[i]))
                return false;
        }
        return true;
    }
    return matchesStarred(name);
}

// The fixed ends first (most names fail on the last character of "*.ext"), then the part
// between the first and the last star with the usual greedy scan: on a mismatch the last star
// takes one more character. Every other token matches exactly one character, so remembering
// only the last star is enough and the scan never goes exponential. After a star the scan
// jumps straight to the next place where the following literal character occurs.
bool WildcardPattern::matchesStarred(std::u32string_view name) const {
    const std::size_t size = name.size();
    for (std::size_t i = 0; i < m_tailLength; ++i) {
        if (!tokenMatches(m_tokens[m_tokens.size() - 1 - i], name[size - 1 - i]))
            return false;
    }
    for (std::size_t i = 0; i < m_headLength; ++i) {
        if (!tokenMatches(m_tokens[i], name[i]))
            return false;
    }

    const std::size_t tokenEnd = m_tokens.size() - m_tailLength;
    const std::size_t textEnd = size - m_tailLength;
    // The first place from text on where the token after a star can match; false when none.
    const auto nextCandidate = [&](std::size_t token, std::size_t& text) {
        if (m_tokens[token].kind == Kind::Literal) {
            const std::size_t found = name.substr(0, textEnd).find(m_tokens[token].value, text);
            if (found == std::u32string_view::npos)
                return false;
            text = found;
        }
        return text < textEnd;
    };

    std::size_t token = m_headLength;  // a star: the middle starts and ends with one
    std::size_t text = m_headLength;
    std::size_t starToken = 0;
    std::size_t starText = 0;
    for (;;) {
        if (m_tokens[token].kind == Kind::Star) {
            if (++token == tokenEnd)
                return true;  // the closing star takes whatever is left
            starToken = token;
            starText = text;
            if (!nextCandidate(starToken, starText))
                return false;
            text = starText;
        } else if (text < textEnd && tokenMatches(m_tokens[token], name[text])) {
            ++token;
            ++text;
        } else {
            ++starText;
            if (!nextCandidate(starToken, starText))
                return false;
            token = starToken;
            text = starText;
        }
    }
}
