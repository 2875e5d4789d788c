#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "desktop/RememberedList.h"

// A list of texts (GSettings type "as") kept in the user's settings, such as GNOME Shell's
// history of commands run with Alt+F2 (schema org.gnome.shell, key command-history). It is read
// and written through the gsettings tool, so the settings back end in use (dconf, or another
// the environment names) stores it and tells running programs of the change; the settings
// database is never edited here. Without the tool or the schema there is no such list.
class GSettingsList final : public RememberedList {
  public:
    GSettingsList(QString schema, QString key);

    std::optional<QStringList> entries(QString* error = nullptr) const override;
    bool clear(QString* error) override;
    bool remove(const QString& entry, QString* error) override;

    // A list as gsettings prints one ("['a', \"b'c\"]", "@as []"); nothing for other text.
    static std::optional<QStringList> parseList(const QString& text);
    // A list as gsettings takes one.
    static QString listText(const QStringList& list);

  private:
    struct Reading {
        bool exists = false;  // the tool and the schema are there
        QStringList list;
    };
    Reading read(QString* error) const;
    bool write(const QStringList& list, QString* error);

    QString m_schema;
    QString m_key;
};
