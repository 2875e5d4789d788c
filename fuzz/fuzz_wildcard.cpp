// The wildcard matcher against a reference that reads the pattern character by character,
// slow and plainly right; the folded forms of a name against each other; the quick look at a
// name's bytes and a pattern list against the whole match; and a literal pattern against its
// own text.
#include <fuzzer/FuzzedDataProvider.h>

#include <QChar>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "patterns/FoldedText.h"
#include "patterns/PatternList.h"
#include "patterns/WildcardPattern.h"

namespace {

std::u32string upperCodePoints(const QString& text) {
    std::u32string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.push_back(QChar::toUpper(c));
    }
    return out;
}

class ReferenceMatcher {
  public:
    ReferenceMatcher(const QString& pattern, const QString& name)
        : m_pattern(upperCodePoints(pattern)),
          m_name(upperCodePoints(name)),
          m_memo((m_pattern.size() + 1) * (m_name.size() + 1), -1) {}

    std::size_t cost() const { return m_memo.size(); }

    // A bracket that is never closed spoils the whole pattern.
    bool isValid() const {
        for (std::size_t i = 0; i < m_pattern.size(); ++i) {
            if (m_pattern[i] == U'[') {
                i = m_pattern.find(U']', i + 1);
                if (i == std::u32string::npos)
                    return false;
            }
        }
        return true;
    }

    bool matches() { return isValid() && match(0, 0); }

  private:
    bool match(std::size_t p, std::size_t n) {
        signed char& known = m_memo[p * (m_name.size() + 1) + n];
        if (known < 0)
            known = matchUncached(p, n);
        return known;
    }

    bool matchUncached(std::size_t p, std::size_t n) {
        if (p == m_pattern.size())
            return n == m_name.size();
        const char32_t c = m_pattern[p];
        if (c == U'*')
            return match(p + 1, n) || (n < m_name.size() && match(p, n + 1));
        if (n == m_name.size())
            return false;
        const char32_t x = m_name[n];
        if (c == U'?')
            return match(p + 1, n + 1);
        if (c == U'#')
            return x >= U'0' && x <= U'9' && match(p + 1, n + 1);
        if (c == U'[') {
            const std::size_t close = m_pattern.find(U']', p + 1);
            return inList(p + 1, close, x) && match(close + 1, n + 1);
        }
        return c == x && match(p + 1, n + 1);
    }

    bool inList(std::size_t from, std::size_t close, char32_t x) const {
        const bool negated = from < close && m_pattern[from] == U'!';
        if (negated)
            ++from;
        bool member = false;
        for (std::size_t k = from; k < close; ++k) {
            if (k + 2 < close && m_pattern[k + 1] == U'-') {
                const char32_t low = std::min(m_pattern[k], m_pattern[k + 2]);
                const char32_t high = std::max(m_pattern[k], m_pattern[k + 2]);
                member = member || (x >= low && x <= high);
                k += 2;
            } else {
                member = member || x == m_pattern[k];
            }
        }
        return member != negated;
    }

    std::u32string m_pattern;
    std::u32string m_name;
    std::vector<signed char> m_memo;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string patternBytes = input.ConsumeRandomLengthString(256);
    const std::string nameBytes = input.ConsumeRemainingBytesAsString();
    const QString pattern = QString::fromUtf8(patternBytes);
    const QString name = QString::fromUtf8(nameBytes);

    ReferenceMatcher reference(pattern, name);
    if (reference.cost() > 200000)
        return 0;
    const WildcardPattern compiled(pattern);
    check(compiled.isValid() == reference.isValid(), "validity");
    const bool matched = compiled.matches(name);
    check(matched == reference.matches(), "matches");

    FoldedText folded;
    foldText(name, folded);
    if (matched && !folded.empty()) {
        check(compiled.canStartWith(folded.front()), "canStartWith");
        check(compiled.canEndWith(folded.back()), "canEndWith");
    }
    // A name as the file system stores it folds to the same text as its decoded form.
    if (QString::fromUtf8(nameBytes).toUtf8() == QByteArray::fromStdString(nameBytes)) {
        FoldedText native;
        foldNativeName(nameBytes, native);
        check(native == folded, "foldNativeName");
        check(compiled.matchesFolded(native) == matched, "matchesFolded");
    }
    // The quick look at a name's bytes never turns away a name the whole match takes, whatever
    // the bytes (invalid UTF-8 included), and a list that looks first answers as the matcher.
    {
        FoldedText native;
        foldNativeName(nameBytes, native);
        const bool nativeMatched = compiled.matchesFolded(native);
        if (nativeMatched)
            check(compiled.mayMatchNative(nameBytes), "mayMatchNative");
        const PatternList list(QStringList{pattern, QStringLiteral("*.tmp")});
        const bool tmp = WildcardPattern(QStringLiteral("*.tmp")).matchesFolded(native);
        check(list.firstMatchNative(nameBytes) == (nativeMatched ? 0
                                                   : tmp         ? 1
                                                                 : -1),
              "firstMatchNative");
        FoldedText room;
        check(list.firstMatchNative(nameBytes, room) == list.firstMatchNative(nameBytes),
              "firstMatchNative with room");
    }
    check(WildcardPattern(WildcardPattern::literal(name)).matches(name), "literal");
    return 0;
}
