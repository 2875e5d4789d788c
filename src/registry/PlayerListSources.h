#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "registry/ListKeyProvider.h"

// Which entries of a player's list a key stands for: Media Player keeps the files played and
// the addresses opened apart, the players on Linux mostly in one list.
namespace PlayerEntries {
using Filter = std::function<bool(const QString& entry)>;
// A network address: a URL whose scheme is not file.
bool isAddress(const QString& entry);
Filter files();
Filter addresses();
}  // namespace PlayerEntries

// A string list that a Qt program keeps in its QSettings INI file (VLC's [RecentsMRL] list,
// SMPlayer's [history] recents and urls): one value per item, named by and holding its text.
// Removing items rewrites only the key's line, and the same places of a parallel list (VLC's
// times); a list left empty loses its line, which the program reads as an empty list.
class QtIniListSource final : public ListSource {
  public:
    QtIniListSource(QString base, QString relative, QByteArray group, QList<QByteArray> keys,
                    QByteArray parallelKey, PlayerEntries::Filter filter);

    State read(QList<ProvidedValue>* entries, QString* error) override;
    bool removeWhere(const Pick& pick, QString* error) override;

  private:
    QString m_base;
    QString m_relative;
    QByteArray m_group;
    QList<QByteArray> m_keys;
    QByteArray m_parallelKey;
    PlayerEntries::Filter m_filter;
};

// mpv's watch_later folder: one file per file played and left before its end, named by a hash
// of the path, starting with "# <path>" where mpv was told to write it. One value per file,
// named by that path, else by the file's name.
class WatchLaterSource final : public ListSource {
  public:
    WatchLaterSource(QString base, QString relative, PlayerEntries::Filter filter);

    State read(QList<ProvidedValue>* entries, QString* error) override;
    bool removeWhere(const Pick& pick, QString* error) override;

  private:
    struct Entry {
        QString fileName;
        QString name;
    };
    State entries(QList<Entry>* found, QString* error) const;

    QString m_base;
    QString m_relative;
    PlayerEntries::Filter m_filter;
};

// The key of Media Player's own settings, there when VLC keeps its settings: its "Preferences"
// value written as the DWORD 0 switches VLC's recent-media list off (qt-recentplay in vlcrc),
// any other DWORD on. The value itself stays in the private store like any other.
class PlayerSettingsProvider final : public KeyProvider {
  public:
    PlayerSettingsProvider(Key key, QString configHome);

    Key key() const override { return m_key; }
    std::optional<QList<ProvidedValue>> values() override;
    Registry::Result clear() override { return Registry::ERROR_SUCCESS; }
    Registry::Result remove(const QString&) override { return Registry::ERROR_FILE_NOT_FOUND; }
    std::optional<Registry::Result> write(const QString& name, quint32 type,
                                          const QByteArray& data) override;

  private:
    Key m_key;
    QString m_configHome;
};
