#include "browser/FirefoxPrefs.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cctype>

#include <sys/stat.h>

#include "browser/BrowserFiles.h"
#include "browser/ProfileFolderRule.h"
#include "fs/AtomicFile.h"

Q_LOGGING_CATEGORY(lcFirefoxPrefs, "dorvane.browser.prefs", QtInfoMsg)

namespace {

constexpr qint64 kLargestFile = 16 * 1024 * 1024;

const QString kHomePage = QStringLiteral("browser.startup.homepage");
const QString kStartPage = QStringLiteral("browser.startup.page");
constexpr int kStartWithHomePage = 1;

// One pref statement found in a file: where it is and what it sets.
struct Statement {
    qsizetype begin = 0;
    qsizetype end = 0;  // after its semicolon
    bool user = false;  // user_pref, not pref, sticky_pref or lock_pref
    QString name;
    QVariant value;
};

// Reads the statements of a prefs file as Firefox's parser would: comments (//, #, /* */) are
// skipped, and a statement it cannot read is skipped to the end of its line.
class Scanner {
  public:
    explicit Scanner(const QByteArray& text) : m_text(text) {}

    QList<Statement> statements() {
        QList<Statement> found;
        while (m_at < m_text.size()) {
            skipBlankAndComments();
            if (m_at >= m_text.size())
                break;
            const qsizetype begin = m_at;
            Statement statement;
            if (readStatement(statement)) {
                statement.begin = begin;
                statement.end = m_at;
                found.append(statement);
            } else {
                m_at = begin;
                skipLine();
            }
        }
        return found;
    }

  private:
    char peek(qsizetype ahead = 0) const {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void skipLine() {
        while (m_at < m_text.size() && m_text[m_at] != '\n')
            ++m_at;
    }
    void skipBlank() {
        while (isBlank(peek()))
            ++m_at;
    }
    void skipBlankAndComments() {
        for (;;) {
            skipBlank();
            if (peek() == '#' || (peek() == '/' && peek(1) == '/')) {
                skipLine();
            } else if (peek() == '/' && peek(1) == '*') {
                const qsizetype end = m_text.indexOf("*/", m_at + 2);
                m_at = end < 0 ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }
    bool expect(char c) {
        skipBlankAndComments();
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    QByteArray word() {
        const qsizetype begin = m_at;
        while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')
            ++m_at;
        return m_text.mid(begin, m_at - begin);
    }

    bool readStatement(Statement& statement) {
        const QByteArray kind = word();
        if (kind != "user_pref" && kind != "pref" && kind != "sticky_pref" && kind != "lock_pref")
            return false;
        statement.user = kind == "user_pref";
        if (!expect('('))
            return false;
        skipBlankAndComments();
        if (!readString(statement.name) || !expect(','))
            return false;
        skipBlankAndComments();
        if (!readValue(statement.value))
            return false;
        // Newer files may add attributes after the value (pref("a", 1, locked)).
        skipBlankAndComments();
        while (peek() == ',') {
            ++m_at;
            skipBlankAndComments();
            if (word().isEmpty())
                return false;
            skipBlankAndComments();
        }
        return expect(')') && expect(';');
    }

    bool readValue(QVariant& value) {
        if (peek() == '"' || peek() == '\'') {
            QString text;
            if (!readString(text))
                return false;
            value = text;
            return true;
        }
        const qsizetype begin = m_at;
        if (peek() == '-' || peek() == '+')
            ++m_at;
        const QByteArray token = word();
        if (token == "true" || token == "false") {
            if (m_at - begin != token.size())
                return false;
            value = token == "true";
            return true;
        }
        bool ok = false;
        const int number = m_text.mid(begin, m_at - begin).toInt(&ok);
        if (ok)
            value = number;
        return ok;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    bool readHex(int digits, char16_t* unit) {
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            const int digit = hexDigit(peek());
            if (digit < 0)
                return false;
            value = value * 16 + digit;
            ++m_at;
        }
        *unit = char16_t(value);
        return true;
    }

    // A quoted string with JavaScript's escapes; raw bytes are UTF-8.
    bool readString(QString& text) {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++m_at;
        text.clear();
        QByteArray raw;
        auto flush = [&] {
            text += QString::fromUtf8(raw);
            raw.clear();
        };
        for (;;) {
            const char c = peek();
            if (m_at >= m_text.size() || c == '\n' || c == '\r')
                return false;
            ++m_at;
            if (c == quote)
                break;
            if (c != '\\') {
                raw += c;
                continue;
            }
            const char escaped = peek();
            ++m_at;
            char16_t unit = 0;
            switch (escaped) {
                case '"':
                case '\'':
                case '\\':
                    raw += escaped;
                    continue;
                case 'n':
                    raw += '\n';
                    continue;
                case 'r':
                    raw += '\r';
                    continue;
                case 'x':
                    if (!readHex(2, &unit))
                        return false;
                    break;
                case 'u':
                    if (!readHex(4, &unit))
                        return false;
                    break;
                default:
                    return false;
            }
            flush();
            text += QChar(unit);
        }
        flush();
        return true;
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
};

// A string as a literal of the prefs files, escaped so that it cannot end early.
QByteArray quoted(const QString& text) {
    QByteArray literal = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (c == '\n') {
            literal += "\\n";
        } else if (c == '\r') {
            literal += "\\r";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            literal += "\\x" +
                       QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        } else {
            literal += c;
        }
    }
    return literal + '"';
}

}  // namespace

FirefoxPrefs::FirefoxPrefs(QString profileFolder) : m_folder(std::move(profileFolder)) {}

QString FirefoxPrefs::userJs() const {
    return m_folder + QStringLiteral("/user.js");
}

QString FirefoxPrefs::prefsJs() const {
    return m_folder + QStringLiteral("/prefs.js");
}

QVariant FirefoxPrefs::userPref(const QByteArray& text, const QString& name) {
    QVariant value;
    for (const Statement& statement : Scanner(text).statements()) {
        if (statement.user && statement.name == name)
            value = statement.value;
    }
    return value;
}

QByteArray FirefoxPrefs::statement(const Pref& pref) {
    return "user_pref(" + quoted(pref.first) + ", " + valueText(pref) + ");";
}

QByteArray FirefoxPrefs::valueText(const Pref& pref) {
    if (pref.second.typeId() == QMetaType::Bool)
        return pref.second.toBool() ? "true" : "false";
    if (pref.second.typeId() == QMetaType::Int)
        return QByteArray::number(pref.second.toInt());
    return quoted(pref.second.toString());
}

QByteArray FirefoxPrefs::withUserPrefs(const QByteArray& text, const QList<Pref>& prefs) {
    struct Edit {
        qsizetype begin;
        qsizetype end;
        QByteArray replacement;
    };
    QList<Edit> edits;
    QList<Pref> missing = prefs;
    for (const Statement& found : Scanner(text).statements()) {
        if (!found.user)
            continue;
        const auto wanted = std::find_if(prefs.begin(), prefs.end(), [&found](const Pref& pref) {
            return pref.first == found.name;
        });
        if (wanted == prefs.end())
            continue;
        const auto first = std::find_if(missing.begin(), missing.end(), [&found](const Pref& pref) {
            return pref.first == found.name;
        });
        if (first != missing.end()) {
            edits.append({found.begin, found.end, statement(*wanted)});
            missing.erase(first);
        } else {
            // A later statement would win over the first; it goes with its line end.
            qsizetype end = found.end;
            while (end < text.size() && (text[end] == ' ' || text[end] == '\t'))
                ++end;
            if (end < text.size() && text[end] == '\r')
                ++end;
            if (end < text.size() && text[end] == '\n')
                ++end;
            edits.append({found.begin, end, QByteArray()});
        }
    }
    QByteArray result = text;
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit)
        result.replace(edit->begin, edit->end - edit->begin, edit->replacement);
    if (!missing.isEmpty() && !result.isEmpty() && !result.endsWith('\n'))
        result += '\n';
    for (const Pref& pref : missing)
        result += statement(pref) + '\n';
    return result;
}

std::optional<QString> FirefoxPrefs::homePage(QString* error) const {
    QString reason;
    std::optional<QString> page;
    for (const QString& path : {userJs(), prefsJs()}) {
        const ProfileFileText file = BrowserFiles::readText(path, kLargestFile);
        if (reason.isEmpty())
            reason = file.error;
        const QVariant value = userPref(file.bytes, kHomePage);
        if (value.typeId() == QMetaType::QString) {
            page = value.toString();
            break;
        }
    }
    if (error != nullptr)
        *error = reason;
    return page;
}

bool FirefoxPrefs::opensAtStart(const QString& url) const {
    const ProfileFileText file = BrowserFiles::readText(userJs(), kLargestFile);
    return userPref(file.bytes, kHomePage) == QVariant(url) &&
           userPref(file.bytes, kStartPage) == QVariant(kStartWithHomePage);
}

StoreOutcome FirefoxPrefs::setHomePage(const QString& url, QString* error) {
    return setUserPrefs({{kHomePage, url}, {kStartPage, kStartWithHomePage}}, error);
}

StoreOutcome FirefoxPrefs::turnOffFormSuggestions(QString* error) {
    return setUserPrefs(formSuggestionsOff(), error);
}

TraceListing FirefoxPrefs::listFormSuggestionsOff() const {
    const QList<Pref> prefs = formSuggestionsOff();
    const PlannedUserJs planned = planUserPrefs(prefs);
    if (planned.file.outcome != StoreOutcome::Changed &&
        planned.file.outcome != StoreOutcome::Absent)
        return {planned.file.outcome,
                {},
                planned.file.outcome == StoreOutcome::Failed ? planned.file.error : QString()};
    if (planned.file.outcome == StoreOutcome::Absent && !planned.writes)
        return {StoreOutcome::Absent, {}, {}};
    TraceListing listing;
    if (planned.writes)
        for (const Pref& pref : prefs)
            listing.entries.append(
                rowEntry(QStringLiteral("%1 set to %2 in user.js")
                             .arg(pref.first, QString::fromUtf8(valueText(pref)))));
    return listing;
}

QList<FirefoxPrefs::Pref> FirefoxPrefs::formSuggestionsOff() {
    return {{QStringLiteral("browser.formfill.enable"), false}};
}

FirefoxPrefs::PlannedUserJs FirefoxPrefs::planUserPrefs(const QList<Pref>& prefs) const {
    PlannedUserJs planned{BrowserFiles::readText(userJs(), kLargestFile), {}, false};
    const ProfileFileText& file = planned.file;
    // A user.js is made only beside the files Firefox makes in each of its profiles: a folder
    // without them is no profile, and nothing is put into it.
    if (file.outcome == StoreOutcome::Absent &&
        !ProfileFolderRule::holdsBrowsersFiles(BrowserKind::Firefox, m_folder))
        return planned;
    if (file.outcome == StoreOutcome::Absent || file.outcome == StoreOutcome::Changed) {
        planned.text = withUserPrefs(file.bytes, prefs);
        planned.writes = planned.text != file.bytes || file.outcome == StoreOutcome::Absent;
    }
    // A file that ends inside a comment hides whatever is added after it, from Firefox too:
    // such a file is left as it is rather than said to be set.
    for (const Pref& pref : prefs) {
        if (planned.writes && userPref(planned.text, pref.first) != pref.second) {
            planned.file = {StoreOutcome::UnknownSchema, file.bytes,
                            QStringLiteral("%1 would not read back %2 where it is set")
                                .arg(userJs(), pref.first)};
            planned.writes = false;
        }
    }
    return planned;
}

StoreOutcome FirefoxPrefs::setUserPrefs(const QList<Pref>& prefs, QString* error) {
    PlannedUserJs planned = planUserPrefs(prefs);
    ProfileFileText& file = planned.file;
    if ((file.outcome == StoreOutcome::Absent && planned.writes) ||
        file.outcome == StoreOutcome::Changed)
        file.outcome = !planned.writes || writeFileAtomically(userJs(), planned.text, &file.error)
                           ? StoreOutcome::Changed
                           : StoreOutcome::Failed;
    if (!file.error.isEmpty())
        qCInfo(lcFirefoxPrefs) << "left as it is:" << file.error;
    if (error != nullptr)
        *error = file.error;
    return file.outcome;
}
