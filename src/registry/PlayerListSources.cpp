#include "registry/PlayerListSources.h"

#include <QRegularExpression>

#include "desktop/QtIniText.h"
#include "desktop/UserFiles.h"
#include "desktop/VlcSettings.h"

using namespace Registry;

namespace PlayerEntries {

bool isAddress(const QString& entry) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://"));
    const QRegularExpressionMatch match = scheme.match(entry);
    return match.hasMatch() &&
           match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

Filter files() {
    return [](const QString& entry) { return !isAddress(entry); };
}

Filter addresses() {
    return [](const QString& entry) { return isAddress(entry); };
}

}  // namespace PlayerEntries

namespace {

ProvidedValue textValue(const QString& text) {
    return {text, REG_SZ, textData(text)};
}

QString notReadable(const QString& base, const QString& relative) {
    return QStringLiteral("%1/%2 is not a settings file that can be read").arg(base, relative);
}

}  // namespace

QtIniListSource::QtIniListSource(QString base, QString relative, QByteArray group,
                                 QList<QByteArray> keys, QByteArray parallelKey,
                                 PlayerEntries::Filter filter)
    : m_base(std::move(base)),
      m_relative(std::move(relative)),
      m_group(std::move(group)),
      m_keys(std::move(keys)),
      m_parallelKey(std::move(parallelKey)),
      m_filter(std::move(filter)) {}

ListSource::State QtIniListSource::read(QList<ProvidedValue>* entries, QString* error) {
    const UserFiles::Content content = UserFiles::read(m_base, m_relative);
    if (content.state == UserFiles::Content::State::Missing)
        return State::Missing;
    if (!content.isRead()) {
        *error = content.error;
        return State::Damaged;
    }
    if (content.bytes.contains('\0')) {
        *error = notReadable(m_base, m_relative);
        return State::Damaged;
    }
    for (const QByteArray& key : m_keys) {
        const std::optional<QtIniText::Line> line = QtIniText::find(content.bytes, m_group, key);
        if (!line)
            continue;
        const std::optional<QList<QByteArray>> items = QtIniText::items(line->value);
        if (!items) {
            *error = notReadable(m_base, m_relative);
            entries->clear();
            return State::Damaged;
        }
        for (const QByteArray& item : *items) {
            const QString entry = QtIniText::decoded(item);
            if (m_filter(entry))
                entries->append(textValue(entry));
        }
    }
    return State::Read;
}

bool QtIniListSource::removeWhere(const Pick& pick, QString* error) {
    const UserFiles::Content content = UserFiles::read(m_base, m_relative);
    if (content.state == UserFiles::Content::State::Missing)
        return true;
    if (!content.isRead()) {
        *error = content.error;
        return false;
    }
    QList<ProvidedValue> listed;
    if (read(&listed, error) != State::Read)
        return false;
    QByteArray file = content.bytes;
    for (const QByteArray& key : m_keys) {
        const std::optional<QtIniText::Line> line = QtIniText::find(file, m_group, key);
        if (!line)
            continue;
        const QList<QByteArray> items = QtIniText::items(line->value).value_or(QList<QByteArray>());
        QList<QByteArray> kept;
        QList<qsizetype> dropped;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString entry = QtIniText::decoded(items[i]);
            if (m_filter(entry) && pick(entry))
                dropped << i;
            else
                kept << items[i];
        }
        if (dropped.isEmpty())
            continue;
        file = QtIniText::withLine(
            file, *line, key,
            kept.isEmpty() ? std::nullopt : std::optional<QByteArray>(kept.join(", ")));
        if (m_parallelKey.isEmpty())
            continue;
        // The parallel list follows, where it still matches the list place by place.
        const std::optional<QtIniText::Line> parallel =
            QtIniText::find(file, m_group, m_parallelKey);
        const std::optional<QList<QByteArray>> values =
            parallel ? QtIniText::items(parallel->value) : std::nullopt;
        if (!values || values->size() != items.size())
            continue;
        QList<QByteArray> keptValues;
        for (qsizetype i = 0; i < values->size(); ++i) {
            if (!dropped.contains(i))
                keptValues << values->at(i);
        }
        file = QtIniText::withLine(
            file, *parallel, m_parallelKey,
            keptValues.isEmpty() ? std::nullopt : std::optional<QByteArray>(keptValues.join(", ")));
    }
    if (file == content.bytes)
        return true;
    return UserFiles::replace(m_base, m_relative, file, error);
}

WatchLaterSource::WatchLaterSource(QString base, QString relative, PlayerEntries::Filter filter)
    : m_base(std::move(base)), m_relative(std::move(relative)), m_filter(std::move(filter)) {}

ListSource::State WatchLaterSource::entries(QList<Entry>* found, QString* error) const {
    const UserFiles::Listing listing = UserFiles::list(m_base, m_relative, QString());
    if (listing.state == UserFiles::Content::State::Missing)
        return State::Missing;
    if (listing.state != UserFiles::Content::State::Read) {
        *error = listing.error;
        return State::Damaged;
    }
    for (const QString& fileName : listing.names) {
        const UserFiles::Content content = UserFiles::read(m_base, m_relative + '/' + fileName);
        const QByteArray first = content.bytes.left(content.bytes.indexOf('\n'));
        const QString name = first.startsWith("# ") ? QString::fromUtf8(first.mid(2)) : fileName;
        if (m_filter(name))
            found->append({fileName, name});
    }
    return State::Read;
}

ListSource::State WatchLaterSource::read(QList<ProvidedValue>* values, QString* error) {
    QList<Entry> found;
    const State state = entries(&found, error);
    for (const Entry& entry : found)
        values->append(textValue(entry.name));
    return state;
}

bool WatchLaterSource::removeWhere(const Pick& pick, QString* error) {
    QList<Entry> found;
    const State state = entries(&found, error);
    if (state == State::Damaged)
        return false;
    bool removedAll = true;
    for (const Entry& entry : found) {
        QString failure;
        if (pick(entry.name) &&
            !UserFiles::remove(m_base, m_relative + '/' + entry.fileName, &failure)) {
            *error = failure;
            removedAll = false;
        }
    }
    return removedAll;
}

PlayerSettingsProvider::PlayerSettingsProvider(Key key, QString configHome)
    : m_key(std::move(key)), m_configHome(std::move(configHome)) {}

std::optional<QList<ProvidedValue>> PlayerSettingsProvider::values() {
    if (UserFiles::list(m_configHome, QStringLiteral("vlc"), QStringLiteral("rc")).state ==
        UserFiles::Content::State::Missing)
        return std::nullopt;
    return QList<ProvidedValue>();
}

std::optional<Result> PlayerSettingsProvider::write(const QString& name, quint32 type,
                                                    const QByteArray& data) {
    if (name.compare(QLatin1String("Preferences"), Qt::CaseInsensitive) != 0 || type != REG_DWORD ||
        data.size() != 4 || !values())
        return std::nullopt;
    const QString vlcrc = QStringLiteral("vlc/vlcrc");
    const UserFiles::Content content = UserFiles::read(m_configHome, vlcrc);
    QString error = content.error;
    const std::optional<QByteArray> changed =
        content.isRead() || content.state == UserFiles::Content::State::Missing
            ? VlcSettings::withRecentPlay(content.bytes, data != dwordData(0))
            : std::nullopt;
    if (!changed && error.isEmpty())
        error = notReadable(m_configHome, vlcrc);
    if (!changed ||
        (*changed != content.bytes && !UserFiles::replace(m_configHome, vlcrc, *changed, &error))) {
        qCWarning(lcDesktopLists) << "could not switch VLC's recent list:" << error;
        return ERROR_REGISTRY_IO_FAILED;
    }
    return std::nullopt;
}
