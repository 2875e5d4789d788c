#pragma once

#include <QString>

// The per-user application settings (text values by application, section and key).
class UserSettings {
  public:
    virtual ~UserSettings() = default;
    virtual QString value(const QString& application, const QString& section, const QString& key,
                          const QString& defaultValue) const = 0;
    virtual void setValue(const QString& application, const QString& section, const QString& key,
                          const QString& value) = 0;
};

// QSettings in its native format, organisation and application both the application name.
class QtUserSettings : public UserSettings {
  public:
    QString value(const QString& application, const QString& section, const QString& key,
                  const QString& defaultValue) const override;
    void setValue(const QString& application, const QString& section, const QString& key,
                  const QString& value) override;
};
