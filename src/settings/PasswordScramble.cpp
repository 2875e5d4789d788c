#include "settings/PasswordScramble.h"

#include <cmath>
#include <random>

namespace PasswordScramble {

namespace {

constexpr int kHighestCode = 255;

QChar digit(int value) {
    Q_ASSERT(value >= 0 && value <= 9);
    return QChar(u'0' + value);
}

int digitValue(QChar c) {
    // A first character that is no digit counts as 0, as reading a number from text would.
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

QString trimBlanks(const QString& text) {
    // Only blanks: a tab or other white space belongs to the password.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

}  // namespace

QString Encript(const QString& text, int key1, int key2) {
    const int shift = key1 + key2;
    QString line;
    line.reserve(text.size() + 3);
    line += digit(shift);
    for (const QChar c : text) {
        const int code = c.unicode();
        Q_ASSERT(code <= kHighestCode);
        const int shifted = code + shift;
        // A code pushed past 255 is mirrored instead; its mirror lies below the shift, which
        // is how reading tells the two apart.
        line += QChar(shifted <= kHighestCode ? shifted : kHighestCode - code);
    }
    line += u' ';
    line += digit(key2);
    return line;
}

QString Decript(const QString& line) {
    if (line.isEmpty())
        return {};
    const int shift = digitValue(line.at(0));
    QString text;
    for (qsizetype i = 1; i < line.size() - 2; ++i) {
        const int code = line.at(i).unicode();
        const int unshifted = code - shift;
        text += QChar(unshifted >= 0 ? unshifted : kHighestCode - code);
    }
    return trimBlanks(text);
}

int RandomBetween(int low, int high, QTime timeOfDay) {
    // Every draw is round(10 * x) for x in [0, 1), so only 0 to 10 can come out.
    Q_ASSERT(0 <= low && low <= high && high <= 10);
    if (low > high || high < 0 || low > 10)
        return low;
    const int secondsSinceMidnight =
        timeOfDay.isValid() ? timeOfDay.msecsSinceStartOfDay() / 1000 : 0;
    std::mt19937_64 generator(static_cast<std::uint64_t>(secondsSinceMidnight));
    for (;;) {
        // 53 random bits give a double in [0, 1) exactly; nearbyint rounds halves to even.
        const double x = static_cast<double>(generator() >> 11) * 0x1.0p-53;
        const int value = static_cast<int>(std::nearbyint(x * 10.0));
        if (value >= low && value <= high)
            return value;
    }
}

}  // namespace PasswordScramble
