// Firefox's user.js and prefs.js: any bytes are read without harm, and a pref set in the text
// keeps every byte that is not its own: a pref the text does not name is added after all of it,
// one it names is set where it stands, and every other pref keeps its value. Through the file, a
// user.js that is no UTF-8 text or holds NUL bytes stays byte for byte.
#include <QRegularExpression>
#include <QSet>

#include "FuzzFiles.h"
#include "browser/FirefoxPrefs.h"

namespace {

using Pref = FirefoxPrefs::Pref;

// The names the text's user_pref statements seem to set (with a name that needs no escapes).
QSet<QString> namesIn(const QByteArray& text) {
    static const QRegularExpression statement(
        QStringLiteral(R"(user_pref\s*\(\s*["']([A-Za-z0-9._-]{1,80})["'])"));
    QSet<QString> names;
    const QString decoded = QString::fromUtf8(text);
    for (auto match = statement.globalMatch(decoded); match.hasNext();)
        names.insert(match.next().captured(1));
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text = fuzzBytes(data, size);
    const QString kFormFill = QStringLiteral("browser.formfill.enable");
    FirefoxPrefs::userPref(text, QStringLiteral("browser.startup.homepage"));

    // A pref the text does not name goes after everything, which stays byte for byte.
    if (!text.contains("dorvane")) {
        const Pref fresh{QStringLiteral("dorvane.fresh"), QStringLiteral("a\"b\\c\nd")};
        const QByteArray added = FirefoxPrefs::withUserPrefs(text, {fresh});
        check(added.startsWith(text), "the text stays in front of an added pref");
        const QByteArray tail = added.mid(text.size());
        check(tail == FirefoxPrefs::statement(fresh) + '\n' ||
                  tail == '\n' + FirefoxPrefs::statement(fresh) + '\n',
              "only the statement is added");
    }

    // Set where it stands: the others keep their values, and setting it again changes nothing.
    const QList<Pref> prefs{{kFormFill, false}, {QStringLiteral("browser.startup.page"), 1}};
    const QByteArray set = FirefoxPrefs::withUserPrefs(text, prefs);
    const bool readsBack = FirefoxPrefs::userPref(set, prefs[0].first) == prefs[0].second &&
                           FirefoxPrefs::userPref(set, prefs[1].first) == prefs[1].second;
    check(!readsBack || FirefoxPrefs::withUserPrefs(set, prefs) == set,
          "a pref already set changes nothing");
    for (const QString& name : namesIn(text))
        if (name != prefs[0].first && name != prefs[1].first)
            check(FirefoxPrefs::userPref(set, name) == FirefoxPrefs::userPref(text, name),
                  "every other pref keeps its value");

    // Through the file: the clean's own path.
    const QString folder = fuzzFolder() + QStringLiteral("/profile");
    QDir().mkpath(folder);
    const QString userJs = writeFuzzFile(QStringLiteral("profile/user.js"), text);
    FirefoxPrefs profile(folder);
    const TraceListing listed = profile.listFormSuggestionsOff();
    const StoreOutcome outcome = profile.turnOffFormSuggestions();
    check(listed.outcome == outcome, "the listing finds what the change finds");
    const bool notText = text.contains('\0') || !QByteArrayView(text).isValidUtf8();
    if (notText || outcome != StoreOutcome::Changed) {
        check(fileBytes(userJs) == text, "a user.js left alone stays byte for byte");
        check(notText == (outcome == StoreOutcome::NulBytes || outcome == StoreOutcome::NotUtf8),
              "only text that is not UTF-8 or holds NUL is refused as such");
    } else {
        // What a clean writes reads back; a file whose end would hide it is left alone.
        check(fileBytes(userJs) == FirefoxPrefs::withUserPrefs(text, {{kFormFill, false}}),
              "the file is the text with the pref set");
        check(FirefoxPrefs::userPref(fileBytes(userJs), kFormFill) == QVariant(false),
              "the pref reads back");
    }
    return 0;
}
