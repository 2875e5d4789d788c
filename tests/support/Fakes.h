#pragma once

#include <QHash>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/SystemRestart.h"
#include "platform/UserSettings.h"

// Counts restarts instead of restarting anything.
class FakeRestart : public SystemRestart {
  public:
    void restart() override { ++restarts; }
    int restarts = 0;
};

class FakeClock : public Clock {
  public:
    QDateTime now() const override { return time; }
    QDateTime time{QDate(2026, 3, 14), QTime(15, 9, 26)};
};

class FakeUserSettings : public UserSettings {
  public:
    QString value(const QString& application, const QString& section, const QString& key,
                  const QString& defaultValue) const override {
        return values.value(application + '/' + section + '/' + key, defaultValue);
    }
    void setValue(const QString& application, const QString& section, const QString& key,
                  const QString& value) override {
        values.insert(application + '/' + section + '/' + key, value);
    }
    QHash<QString, QString> values;
};

class FakeClipboard : public Clipboard {
  public:
    void clear() override { ++clears; }
    int clears = 0;
};
