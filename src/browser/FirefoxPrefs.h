#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

#include "browser/BrowserFiles.h"
#include "browser/StoreOutcome.h"
#include "browser/TraceListing.h"

// The preferences of a Firefox profile that decide its home page and its form suggestions.
//
// Firefox rewrites prefs.js from memory when it quits, but reads user.js at every start and lets
// it override prefs.js; user.js is never written by Firefox. So settings are written to user.js
// only, and may be written while Firefox runs: they take effect at its next start, and prefs.js
// holds them after that run. Every other line of user.js is kept as it was. The file is replaced
// atomically and never written through a symbolic link, and made only in a folder that holds
// Firefox's own times.json or prefs.js (elsewhere a change finds no store: Absent).
//
// Both files are JavaScript-like statements, user_pref("name", value);, whose strings take
// escapes. A value written here is escaped so that no text, however it is made, can end its
// string early and add statements of its own: Firefox runs these files at every start.
class FirefoxPrefs {
  public:
    explicit FirefoxPrefs(QString profileFolder);

    QString userJs() const;
    QString prefsJs() const;

    // browser.startup.homepage as the next start takes it: user.js's, else prefs.js's; nullopt
    // when neither sets it or a file cannot be read (then *error says why).
    std::optional<QString> homePage(QString* error = nullptr) const;
    // Whether user.js makes the profile open url at start: browser.startup.homepage = url and
    // browser.startup.page = 1 (the home page).
    bool opensAtStart(const QString& url) const;
    // Makes it so (nothing is written when it already is).
    StoreOutcome setHomePage(const QString& url, QString* error = nullptr);

    // browser.formfill.enable false: Firefox neither saves nor offers form entries.
    StoreOutcome turnOffFormSuggestions(QString* error = nullptr);
    // What turnOffFormSuggestions() would write, read without writing: the pref
    // ("browser.formfill.enable set to false in user.js") unless user.js already sets it, with
    // the outcome it would have. Firefox need not be closed for it.
    TraceListing listFormSuggestionsOff() const;

    // One preference as a statement sets it: a string, a bool or an integer.
    using Pref = std::pair<QString, QVariant>;
    // The value the last user_pref(name, ...) of text sets, or an invalid QVariant.
    static QVariant userPref(const QByteArray& text, const QString& name);
    // text with each pref set by one user_pref statement: the first statement of its name
    // rewritten in place, any later one removed, a missing one appended. Everything else of text
    // stays byte for byte.
    static QByteArray withUserPrefs(const QByteArray& text, const QList<Pref>& prefs);
    // The statement that sets pref, with the string escaped as Firefox writes it.
    static QByteArray statement(const Pref& pref);
    // The value of pref as that statement writes it.
    static QByteArray valueText(const Pref& pref);

  private:
    // user.js as read, and as setting prefs would make it.
    struct PlannedUserJs {
        ProfileFileText file;
        QByteArray text;
        bool writes = false;  // whether the file would be written
    };

    static QList<Pref> formSuggestionsOff();
    PlannedUserJs planUserPrefs(const QList<Pref>& prefs) const;
    StoreOutcome setUserPrefs(const QList<Pref>& prefs, QString* error);

    QString m_folder;
};
