#include "platform/UserSettings.h"

#include <QSettings>

QString QtUserSettings::value(const QString& application, const QString& section,
                              const QString& key, const QString& defaultValue) const {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, application, application);
    settings.beginGroup(section);
    return settings.value(key, defaultValue).toString();
}

void QtUserSettings::setValue(const QString& application, const QString& section,
                              const QString& key, const QString& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, application, application);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.sync();
}
