#include "browser/ChromiumPreferences.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <optional>

#include <sys/stat.h>

#include "browser/BrowserFiles.h"
#include "browser/JsonTextEdit.h"
#include "browser/RunningBrowser.h"
#include "fs/AtomicFile.h"

Q_LOGGING_CATEGORY(lcChromiumPreferences, "dorvane.browser.preferences", QtInfoMsg)

namespace {

// Far above any real settings file; a larger one is not read into memory.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;

// Chromium's "open a specific page or set of pages".
constexpr int kOpenStartupUrls = 4;

struct Read {
    StoreOutcome outcome = StoreOutcome::Changed;
    QJsonObject settings;
    QString error;
    QByteArray text;  // the file as it was read
};

// One setting to write: its place among the objects, and its value.
using Setting = std::pair<QStringList, QJsonValue>;

Read readSettings(const QString& path) {
    const ProfileFileText file = BrowserFiles::readText(path, kLargestFile);
    if (file.outcome != StoreOutcome::Changed)
        return {file.outcome, {}, file.error, {}};
    QJsonParseError parsing{};
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parsing);
    if (!document.isObject())
        return {StoreOutcome::UnknownSchema,
                {},
                QStringLiteral("%1 is not a settings object: %2").arg(path, parsing.errorString()),
                {}};
    return {StoreOutcome::Changed, document.object(), QString(), file.bytes};
}

// Sets settings[path...] = value, making the objects on the way.
void setAt(QJsonObject& settings, const QStringList& path, const QJsonValue& value) {
    if (path.size() == 1) {
        settings.insert(path.first(), value);
        return;
    }
    QJsonObject child = settings.value(path.first()).toObject();
    setAt(child, path.mid(1), value);
    settings.insert(path.first(), child);
}

QJsonValue valueAt(const QJsonObject& settings, const QStringList& path) {
    QJsonValue value = settings;
    for (const QString& name : path)
        value = value.toObject().value(name);
    return value;
}

}  // namespace

ChromiumPreferences::ChromiumPreferences(BrowserProfile profile) : m_profile(std::move(profile)) {}

QString ChromiumPreferences::path() const {
    return m_profile.folder + QStringLiteral("/Preferences");
}

std::optional<QString> ChromiumPreferences::homePage(QString* error) const {
    const Read read = readSettings(path());
    if (error != nullptr)
        *error = read.error;
    const QJsonValue page = read.settings.value(QStringLiteral("homepage"));
    if (!page.isString())
        return std::nullopt;
    return page.toString();
}

namespace {

bool opensUrlAtStart(const QJsonObject& settings, const QString& url) {
    return settings.value(QStringLiteral("homepage")) == QJsonValue(url) &&
           settings.value(QStringLiteral("homepage_is_newtabpage")) == QJsonValue(false) &&
           valueAt(settings, {QStringLiteral("session"), QStringLiteral("restore_on_startup")}) ==
               QJsonValue(kOpenStartupUrls) &&
           valueAt(settings, {QStringLiteral("session"), QStringLiteral("startup_urls")}) ==
               QJsonValue(QJsonArray{url});
}

// The settings as the change would leave them, and what the reading gave: the outcome a
// rewrite has before it writes.
struct Planned {
    Read read;
    QJsonObject changed;
};

Planned plan(const BrowserProfile& profile, const QString& path, const QList<Setting>& settings) {
    Planned planned{readSettings(path), {}};
    Read& read = planned.read;
    if (read.outcome == StoreOutcome::Changed && RunningBrowser::runs(profile)) {
        read.outcome = StoreOutcome::BrowserRunning;
        read.error = QStringLiteral("the browser has %1 open").arg(profile.folder);
    }
    if (read.outcome == StoreOutcome::Changed) {
        planned.changed = read.settings;
        for (const Setting& setting : settings)
            setAt(planned.changed, setting.first, setting.second);
    }
    return planned;
}

// The file's text with the settings written into it; every other byte stays as the browser
// wrote it.
std::optional<QByteArray> rewrittenText(const QByteArray& text, const QList<Setting>& settings) {
    std::optional<QByteArray> result = text;
    for (const Setting& setting : settings)
        if (result)
            result = JsonTextEdit::withValue(*result, setting.first, setting.second);
    return result;
}

// Reads the file and writes the settings into it when they differ.
StoreOutcome rewrite(const BrowserProfile& profile, const QString& path,
                     const QList<Setting>& settings, QString* error) {
    Planned planned = plan(profile, path, settings);
    Read& read = planned.read;
    if (read.outcome == StoreOutcome::Changed && planned.changed != read.settings) {
        const std::optional<QByteArray> text = rewrittenText(read.text, settings);
        if (!text) {
            read.outcome = StoreOutcome::UnknownSchema;
            read.error = QStringLiteral("%1 cannot be changed in place").arg(path);
        } else if (!writeFileAtomically(path, *text, &read.error)) {
            read.outcome = StoreOutcome::Failed;
        }
    }
    if (!read.error.isEmpty())
        qCInfo(lcChromiumPreferences) << "left as it is:" << read.error;
    if (error != nullptr)
        *error = read.error;
    return read.outcome;
}

// The switches of the form suggestions: addresses, payment cards, and the one of older builds.
const QList<QStringList>& formSuggestionSwitches() {
    static const QList<QStringList> switches{
        {QStringLiteral("autofill"), QStringLiteral("profile_enabled")},
        {QStringLiteral("autofill"), QStringLiteral("credit_card_enabled")},
        {QStringLiteral("autofill"), QStringLiteral("enabled")},
    };
    return switches;
}

QList<Setting> switchesOff() {
    QList<Setting> settings;
    for (const QStringList& name : formSuggestionSwitches())
        settings.append({name, false});
    return settings;
}

// A JSON value as it reads in the file.
QString jsonText(const QJsonValue& value) {
    return QString::fromUtf8(JsonTextEdit::valueText(value));
}

}  // namespace

bool ChromiumPreferences::opensAtStart(const QString& url) const {
    const Read read = readSettings(path());
    return read.outcome == StoreOutcome::Changed && opensUrlAtStart(read.settings, url);
}

StoreOutcome ChromiumPreferences::setHomePage(const QString& url, QString* error) {
    return rewrite(
        m_profile, path(),
        {{{QStringLiteral("homepage")}, url},
         {{QStringLiteral("homepage_is_newtabpage")}, false},
         {{QStringLiteral("session"), QStringLiteral("restore_on_startup")}, kOpenStartupUrls},
         {{QStringLiteral("session"), QStringLiteral("startup_urls")}, QJsonArray{url}}},
        error);
}

StoreOutcome ChromiumPreferences::turnOffFormSuggestions(QString* error) {
    return rewrite(m_profile, path(), switchesOff(), error);
}

TraceListing ChromiumPreferences::listFormSuggestionsOff() const {
    const Planned planned = plan(m_profile, path(), switchesOff());
    TraceListing listing{planned.read.outcome, {}, {}};
    if (listing.outcome != StoreOutcome::Changed)
        return listing;
    for (const QStringList& name : formSuggestionSwitches()) {
        const QJsonValue value = valueAt(planned.changed, name);
        if (value != valueAt(planned.read.settings, name))
            listing.entries.append(rowEntry(QStringLiteral("%1 set to %2 in Preferences")
                                                .arg(name.join('.'), jsonText(value))));
    }
    return listing;
}
