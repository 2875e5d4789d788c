// Chromium's Preferences: any bytes are read without harm, and a setting written into the text
// keeps every byte that is not its own. The text is edited where the setting stands; what a
// reader makes of the result is the old settings with that one changed; setting a value that is
// there changes no byte; and a member added beside others leaves them byte for byte. Through the
// file, a Preferences that is no UTF-8 text or holds NUL bytes stays byte for byte.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "FuzzFiles.h"
#include "browser/ChromiumPreferences.h"
#include "browser/JsonTextEdit.h"

namespace {

void setAt(QJsonObject& object, const QStringList& path, const QJsonValue& value) {
    if (path.size() == 1) {
        object.insert(path.first(), value);
        return;
    }
    QJsonObject child = object.value(path.first()).toObject();
    setAt(child, path.mid(1), value);
    object.insert(path.first(), child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text = fuzzBytes(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(text);
    const QList<std::pair<QStringList, QJsonValue>> settings{
        {{QStringLiteral("autofill"), QStringLiteral("profile_enabled")}, false},
        {{QStringLiteral("homepage")}, QStringLiteral("https://a.test/\"<\u00e9>")},
        {{QStringLiteral("session"), QStringLiteral("startup_urls")},
         QJsonArray{QStringLiteral("https://a.test/")}},
    };
    if (!document.isObject()) {
        check(!JsonTextEdit::withValue(text, settings[0].first, settings[0].second),
              "only an object is edited");
    } else {
        for (const auto& [path, value] : settings) {
            const std::optional<QByteArray> edited = JsonTextEdit::withValue(text, path, value);
            check(edited.has_value(), "an object is edited");
            QJsonObject expected = document.object();
            setAt(expected, path, value);
            check(QJsonDocument::fromJson(*edited).object() == expected,
                  "a reader finds the settings with that one changed");
            check(JsonTextEdit::withValue(*edited, path, value) == edited,
                  "a value that is there changes no byte");
        }
        // Beside another member: that member stays byte for byte.
        const QByteArray trimmed = text.trimmed();
        const QByteArray pair = "{\"keep\":" + trimmed + ",\"autofill\":" + trimmed + "}";
        const std::optional<QByteArray> inner =
            JsonTextEdit::withValue(pair, settings[0].first, settings[0].second);
        check(inner && inner->startsWith("{\"keep\":" + trimmed + ",\"autofill\":") &&
                  inner->endsWith('}'),
              "the member beside stays byte for byte");
        const std::optional<QByteArray> added =
            JsonTextEdit::withValue("{\"keep\":" + trimmed + "}", {QStringLiteral("new")}, 1);
        check(added == "{\"keep\":" + trimmed + ",\"new\":1}", "a new member goes at the end");
    }

    // Through the file: the clean's own path.
    BrowserProfile profile;
    profile.kind = BrowserKind::Chromium;
    profile.lockFolder = fuzzFolder() + QStringLiteral("/chromium");
    profile.folder = profile.lockFolder + QStringLiteral("/Default");
    QDir().mkpath(profile.folder);
    const QString path = writeFuzzFile(QStringLiteral("chromium/Default/Preferences"), text);
    ChromiumPreferences preferences(profile);
    const TraceListing listed = preferences.listFormSuggestionsOff();
    const StoreOutcome outcome = preferences.turnOffFormSuggestions();
    check(listed.outcome == outcome, "the listing finds what the change finds");
    const bool notText = text.contains('\0') || !QByteArrayView(text).isValidUtf8();
    if (outcome != StoreOutcome::Changed) {
        check(fileBytes(path) == text, "a Preferences left alone stays byte for byte");
        check(notText == (outcome == StoreOutcome::NulBytes || outcome == StoreOutcome::NotUtf8),
              "only text that is not UTF-8 or holds NUL is refused as such");
    } else {
        const QJsonObject autofill =
            QJsonDocument::fromJson(fileBytes(path)).object().value("autofill").toObject();
        check(autofill.value("profile_enabled") == QJsonValue(false) &&
                  autofill.value("credit_card_enabled") == QJsonValue(false) &&
                  autofill.value("enabled") == QJsonValue(false),
              "the switches read back off");
    }
    return 0;
}
