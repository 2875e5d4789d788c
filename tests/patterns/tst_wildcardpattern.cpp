#include <QRandomGenerator>
#include <QtTest>

#include "patterns/PatternList.h"
#include "patterns/WildcardPattern.h"

namespace {

// A plain recursive matcher, slow but obviously right, to compare the compiled one against.
bool referenceMatch(const QString& pattern, int p, const QString& name, int n) {
    if (p == pattern.size())
        return n == name.size();
    const QChar c = pattern[p];
    if (c == '*') {
        for (int k = n; k <= name.size(); ++k) {
            if (referenceMatch(pattern, p + 1, name, k))
                return true;
        }
        return false;
    }
    if (n == name.size())
        return false;
    const QChar s = name[n];
    if (c == '?')
        return referenceMatch(pattern, p + 1, name, n + 1);
    if (c == '#')
        return s >= '0' && s <= '9' && referenceMatch(pattern, p + 1, name, n + 1);
    if (c == '[') {
        const int close = pattern.indexOf(']', p + 1);
        if (close < 0)
            return false;
        int k = p + 1;
        const bool negated = k < close && pattern[k] == '!';
        if (negated)
            ++k;
        bool member = false;
        for (; k < close; ++k) {
            if (k + 2 < close && pattern[k + 1] == '-') {
                const QChar low = std::min(pattern[k], pattern[k + 2]);
                const QChar high = std::max(pattern[k], pattern[k + 2]);
                member = member || (s >= low && s <= high);
                k += 2;
            } else {
                member = member || s == pattern[k];
            }
        }
        return member != negated && referenceMatch(pattern, close + 1, name, n + 1);
    }
    return c == s && referenceMatch(pattern, p + 1, name, n + 1);
}

bool referenceMatch(const QString& pattern, const QString& name) {
    // Character by character, as the matcher does (no "SS" for a sharp s).
    const auto upper = [](QString text) {
        for (QChar& c : text)
            c = c.toUpper();
        return text;
    };
    return referenceMatch(upper(pattern), 0, upper(name), 0);
}

const QStringList kPatternPieces = {"a",  "B", "1",     "é",     "Ж",   "*", "*",
                                    "?",  "#", "[a-c]", "[!b1]", "[É]", "[", "x",
                                    "[]", ".", "[c-a]", "[!]",   "-",   "!"};
const QStringList kNamePieces = {"a", "A", "b", "B", "c", "1", "2", "é",
                                 "É", "ж", "Ж", "x", ".", "-", "!", "["};

QString randomText(QRandomGenerator& random, const QStringList& pieces, int maxPieces) {
    QString text;
    const int count = random.bounded(maxPieces + 1);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(pieces.size())];
    return text;
}

}  // namespace

class tst_WildcardPattern : public QObject {
    Q_OBJECT

  private slots:
    void matchesWholeNameWithoutRegardToCase_data();
    void matchesWholeNameWithoutRegardToCase();
    void unclosedBracketMatchesNothing_data();
    void unclosedBracketMatchesNothing();
    void agreesWithReferenceOnGeneratedNames();
    void listAgreesWithReferenceOnGeneratedNames();
    void listAnswersFirstMatchingPattern();
    void nativeNamesWithBrokenUtf8StillMatchWildcards();
    void nativeListAgreesWithReferenceOnGeneratedNames();
    void quickLookPassesWhatFoldsIntoAscii_data();
    void quickLookPassesWhatFoldsIntoAscii();
    void literalMatchesItsTextOnly_data();
    void literalMatchesItsTextOnly();
};

void tst_WildcardPattern::matchesWholeNameWithoutRegardToCase_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    QTest::newRow("star-ext upper") << "*.tmp"
                                    << "A.TMP" << true;
    QTest::newRow("star-ext mixed") << "*.tmp"
                                    << "b.Tmp" << true;
    QTest::newRow("star-ext lower") << "*.tmp"
                                    << "c.tmp" << true;
    QTest::newRow("star-ext whole name") << "*.tmp"
                                         << "c.tmp2" << false;
    QTest::newRow("star-ext too short") << "*.tmp"
                                        << "tmp" << false;
    QTest::newRow("upper pattern") << "*.TMP"
                                   << "report.tmp" << true;
    QTest::newRow("question one") << "report?.doc"
                                  << "REPORT1.DOC" << true;
    QTest::newRow("question not two") << "report?.doc"
                                      << "REPORT12.DOC" << false;
    QTest::newRow("question not none") << "report?.doc"
                                       << "REPORT.DOC" << false;
    QTest::newRow("digit first") << "#*"
                                 << "1abc" << true;
    QTest::newRow("digit not letter") << "#*"
                                      << "a1" << false;
    QTest::newRow("digit not empty") << "#*"
                                     << "" << false;
    QTest::newRow("digit ascii only") << "#" << QString(QChar(0x0663)) << false;
    QTest::newRow("star empty") << "*"
                                << "" << true;
    QTest::newRow("empty empty") << ""
                                 << "" << true;
    QTest::newRow("empty name") << ""
                                << "a" << false;
    QTest::newRow("list") << "[abc]"
                          << "B" << true;
    QTest::newRow("list miss") << "[abc]"
                               << "d" << false;
    QTest::newRow("range") << "[a-f]*"
                           << "Cat" << true;
    QTest::newRow("range miss") << "[a-f]*"
                                << "zoo" << false;
    QTest::newRow("range reversed") << "[f-a]x"
                                    << "cX" << true;
    QTest::newRow("negated range") << "[!a-f]*"
                                   << "zoo" << true;
    QTest::newRow("negated range miss") << "[!a-f]*"
                                        << "cat" << false;
    QTest::newRow("negated list") << "x[!0-9]"
                                  << "xa" << true;
    QTest::newRow("negated list miss") << "x[!0-9]"
                                       << "x7" << false;
    QTest::newRow("bang later literal") << "[a!]"
                                        << "!" << true;
    QTest::newRow("trailing hyphen literal") << "[a-]"
                                             << "-" << true;
    QTest::newRow("leading hyphen literal") << "[-a]"
                                            << "-" << true;
    QTest::newRow("empty list matches nothing") << "[]a"
                                                << "a" << false;
    QTest::newRow("wildcards literal in list") << "[*?#]"
                                               << "#" << true;
    QTest::newRow("star literal in list only") << "[*]"
                                               << "a" << false;
    QTest::newRow("open bracket in list") << "[[]x"
                                          << "[x" << true;
    QTest::newRow("stars backtrack") << "*ab"
                                     << "aab" << true;
    QTest::newRow("several stars") << "a*b*c"
                                   << "aXXbYYc" << true;
    QTest::newRow("several stars miss") << "a*b*c"
                                        << "abcb" << false;
    QTest::newRow("stars around") << "*a*"
                                  << "bab" << true;
    QTest::newRow("double star") << "**x"
                                 << "x" << true;
    QTest::newRow("non-ascii case") << "ÉTÉ*"
                                    << "été.txt" << true;
    QTest::newRow("cyrillic case") << "ж?"
                                   << "ЖА" << true;
    QTest::newRow("sharp s is one character") << "straße"
                                              << "STRASSE" << false;
    QTest::newRow("sharp s itself") << "STRAßE"
                                    << "straße" << true;
    QTest::newRow("accent outside ascii range") << "[a-z]"
                                                << "é" << false;
    QTest::newRow("astral character is one") << "?.txt" << QString::fromUtf8("😀.txt") << true;
}

void tst_WildcardPattern::matchesWholeNameWithoutRegardToCase() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(WildcardPattern(pattern).matches(name), expected);
    QCOMPARE(PatternList({pattern}).firstMatchNative(name.toStdString()) == 0, expected);
}

void tst_WildcardPattern::literalMatchesItsTextOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lookAlike");  // what the text would match read as a pattern

    QTest::newRow("query") << "http://a.com/p?q=1"
                           << "http://a.com/pXq=1";
    QTest::newRow("fragment") << "http://a.com/p#top"
                              << "http://a.com/p5top";
    QTest::newRow("star") << "http://a.com/*x"
                          << "http://a.com/anything x";
    QTest::newRow("IPv6 host") << "http://[::1]:8080/"
                               << "http://1:8080/";
    QTest::newRow("negated list") << "[!a]"
                                  << "b";
    QTest::newRow("brackets with a range") << "x[a-c]"
                                           << "xb";
    QTest::newRow("no wildcard") << "plain"
                                 << "plainer";
}

void tst_WildcardPattern::literalMatchesItsTextOnly() {
    QFETCH(QString, text);
    QFETCH(QString, lookAlike);
    const WildcardPattern literal(WildcardPattern::literal(text));
    QVERIFY(literal.isValid());
    QVERIFY(literal.matches(text));
    QVERIFY(literal.matches(text.toUpper()));
    QVERIFY(!literal.matches(lookAlike));
    // As an address row: a prefix of what it is matched against.
    QVERIFY(WildcardPattern(WildcardPattern::literal(text) + '*').matches(text + "/more"));
}

void tst_WildcardPattern::unclosedBracketMatchesNothing_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");

    QTest::newRow("bracket alone") << "["
                                   << "[";
    QTest::newRow("after text") << "a[b"
                                << "a[b";
    QTest::newRow("after text short") << "a[b"
                                      << "ab";
    QTest::newRow("after star") << "*["
                                << "x[";
    QTest::newRow("negated") << "[!a"
                             << "b";
    QTest::newRow("after a closed list") << "[a][b"
                                         << "a";
}

void tst_WildcardPattern::unclosedBracketMatchesNothing() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    const WildcardPattern compiled(pattern);
    QVERIFY(!compiled.isValid());
    QVERIFY(!compiled.matches(name));
    QVERIFY(!compiled.matches(QString()));
}

void tst_WildcardPattern::agreesWithReferenceOnGeneratedNames() {
    const QStringList patternPieces = {"a",  "B", "1",     "é",     "Ж",   "*", "*",
                                       "?",  "#", "[a-c]", "[!b1]", "[É]", "[", "x",
                                       "[]", ".", "[c-a]", "[!]",   "-",   "!"};
    const QStringList namePieces = {"a", "A", "b", "B", "c", "1", "2", "é",
                                    "É", "ж", "Ж", "x", ".", "-", "!", "["};
    QRandomGenerator random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const QString pattern = randomText(random, kPatternPieces, 6);
        const WildcardPattern compiled(pattern);
        for (int j = 0; j < 5; ++j) {
            const QString name = randomText(random, kNamePieces, 8);
            if (compiled.matches(name) != referenceMatch(pattern, name))
                QFAIL(qPrintable(QString("pattern \"%1\", name \"%2\"").arg(pattern, name)));
        }
    }
}

// Lists skip patterns by a name's first and last character; long lists use several words.
void tst_WildcardPattern::listAgreesWithReferenceOnGeneratedNames() {
    QRandomGenerator random(77);
    for (int i = 0; i < 300; ++i) {
        QStringList patterns;
        const int count = 1 + random.bounded(90);
        for (int k = 0; k < count; ++k)
            patterns.append(randomText(random, kPatternPieces, 5));
        const PatternList list(patterns);
        for (int j = 0; j < 20; ++j) {
            const QString name = randomText(random, kNamePieces, 7);
            int expected = -1;
            for (int k = 0; k < count && expected < 0; ++k) {
                if (referenceMatch(patterns[k], name))
                    expected = k;
            }
            if (list.firstMatch(name) != expected)
                QFAIL(qPrintable(
                    QString("name \"%1\", patterns \"%2\"").arg(name, patterns.join("\", \""))));
        }
    }
}

void tst_WildcardPattern::listAnswersFirstMatchingPattern() {
    const PatternList list({"*.doc", "report*", "*.TMP", "x[y"});
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.firstMatch(u"report.tmp"), 1);
    QCOMPARE(list.firstMatch(u"REPORT.DOC"), 0);
    QCOMPARE(list.firstMatch(u"a.tmp"), 2);
    QCOMPARE(list.firstMatch(u"x[y"), -1);
    QCOMPARE(list.firstMatchNative("notes.txt"), -1);
    QVERIFY(PatternList().isEmpty());
    QCOMPARE(PatternList().firstMatch(u"a"), -1);
}

void tst_WildcardPattern::nativeNamesWithBrokenUtf8StillMatchWildcards() {
    const std::string broken = "\xff\xc3.tmp";
    QCOMPARE(PatternList({"*.tmp"}).firstMatchNative(broken), 0);
    QCOMPARE(PatternList({"??.tmp"}).firstMatchNative(broken), 0);
    QCOMPARE(PatternList({"?.tmp"}).firstMatchNative(broken), -1);
    QCOMPARE(PatternList({"[!a][!a].TMP"}).firstMatchNative(broken), 0);
    QCOMPARE(PatternList({"[a-z]*"}).firstMatchNative(broken), -1);
    // A valid two-byte sequence is one character.
    QCOMPARE(PatternList({"?.tmp"}).firstMatchNative("\xc3\xa9.tmp"), 0);
}

// A name as the file system stores it gets a quick look at its bytes before it is folded: the
// list still answers as the reference, whatever characters the name is made of.
void tst_WildcardPattern::nativeListAgreesWithReferenceOnGeneratedNames() {
    QRandomGenerator random(78);
    QStringList pieces = kNamePieces;
    pieces << QString::fromUtf8("\u0131") << QString::fromUtf8("\u017f") << "s"
           << "S"
           << "."
           << "tmp";
    for (int i = 0; i < 300; ++i) {
        QStringList patterns;
        const int count = 1 + random.bounded(30);
        for (int k = 0; k < count; ++k)
            patterns.append(randomText(random, kPatternPieces, 5));
        const PatternList list(patterns);
        for (int j = 0; j < 20; ++j) {
            const QString name = randomText(random, pieces, 7);
            int expected = -1;
            for (int k = 0; k < count && expected < 0; ++k) {
                if (referenceMatch(patterns[k], name))
                    expected = k;
            }
            if (list.firstMatchNative(name.toUtf8().toStdString()) != expected)
                QFAIL(qPrintable(
                    QString("name \"%1\", patterns \"%2\"").arg(name, patterns.join("\", \""))));
        }
    }
}

// Characters beyond ASCII that fold to an ASCII letter (the dotless i to I, the long s to S)
// stand where the quick look compares bytes.
void tst_WildcardPattern::quickLookPassesWhatFoldsIntoAscii_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::newRow("long s at the end") << "*.TMS" << QString::fromUtf8("a.tm\u017f");
    QTest::newRow("dotless i at the start") << "I*.txt" << QString::fromUtf8("\u0131x.txt");
    QTest::newRow("dotless i, no star") << "AI" << QString::fromUtf8("a\u0131");
    QTest::newRow("long s in a list") << "[!a-z]*" << QString::fromUtf8("\u017fx");
    QTest::newRow("one character of two bytes") << "?.tmp" << QString::fromUtf8("\u00e9.tmp");
    QTest::newRow("digits, exact length") << "core.###"
                                          << "core.123";
    QTest::newRow("digits, one too many") << "core.###"
                                          << "core.1234";
    QTest::newRow("shorter than the pattern") << "*.tmp" << QString("tmp");
    QTest::newRow("run in the middle") << "*.~*" << QString("x.~y");
    QTest::newRow("run in the middle, other order") << "*.~*" << QString("x~.y");
    QTest::newRow("run in the middle, folded") << "*.TM*" << QString("x.tmy");
    QTest::newRow("dotless i in the middle") << "*.I*" << QString::fromUtf8("a.\u0131b");
    QTest::newRow("run overlapping the fixed end") << "*AB*B" << QString("xAB");
}

void tst_WildcardPattern::quickLookPassesWhatFoldsIntoAscii() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    const bool expected = referenceMatch(pattern, name);
    const std::string bytes = name.toUtf8().toStdString();
    QCOMPARE(PatternList({pattern}).firstMatchNative(bytes), expected ? 0 : -1);
    if (expected)
        QVERIFY(WildcardPattern(pattern).mayMatchNative(bytes));
}

QTEST_GUILESS_MAIN(tst_WildcardPattern)
#include "tst_wildcardpattern.moc"
