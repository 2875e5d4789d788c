#pragma once

#include <QHash>
#include <QList>
#include <QStringList>

#include "browser/HomePageBrowsers.h"
#include "browser/UrlCache.h"
#include "cleaning/CleanRunWindow.h"
#include "desktop/Clipboard.h"
#include "desktop/WebSiteOpener.h"
#include "platform/Clock.h"
#include "platform/StatusReport.h"
#include "platform/UserSettings.h"
#include "session/SystemRestart.h"
#include "settings/Options.h"

// Answers every question about the browsers' last home page with the same outcome: by default,
// one browser took it.
class FakeHomePageWrites : public HomePageWrites {
  public:
    std::optional<QList<HomePageWrite>> takeLastWrite() override { return outcome; }
    std::optional<QList<HomePageWrite>> outcome =
        QList<HomePageWrite>{{QStringLiteral("Firefox"), StoreOutcome::Changed}};
};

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

// Counts its clears; with a refusal, it keeps what it holds, as a desktop may.
class FakeClipboard : public Clipboard {
  public:
    bool clear(QString* whyNot) override {
        ++clears;
        *whyNot = refusal;
        return refusal.isEmpty();
    }
    int clears = 0;
    QString refusal;
};

// A URL cache held in memory. Deleting an address removes every entry that carries it and is
// recorded, whether or not there was one.
class FakeUrlCache : public UrlCache {
  public:
    QList<UrlCacheEntry> entries() override { return stored; }
    bool deleteEntry(const QString& address) override {
        deleted << address;
        if (openBatches > 0)
            ++batchedDeletions;
        return stored.removeIf([&](const UrlCacheEntry& e) { return e.address == address; }) > 0;
    }
    QStringList addresses() const {
        QStringList result;
        for (const UrlCacheEntry& entry : stored)
            result << entry.address;
        return result;
    }
    QList<UrlCacheStoreLeftAlone> leftAloneStores() const override { return leftAlone; }
    void beginDeletions() override { ++openBatches; }
    void endDeletions() override { --openBatches; }
    QList<BrowserRecordLeftAlone> recordsLeftAlone() const override { return records; }
    QList<UrlCacheEntry> stored;
    QList<BrowserRecordLeftAlone> records;
    QList<UrlCacheStoreLeftAlone> leftAlone;
    QStringList deleted;
    int openBatches = 0;
    int batchedDeletions = 0;
};

// Keeps every clean-status line and counts the deleted files.
class RecordingStatus : public StatusReport {
  public:
    void showCleanStatus(const QString& text) override { lines << text; }
    void countDeletedFile() override { ++deleted; }
    QStringList lines;
    int deleted = 0;
};

// A clean-run window that does nothing.
class QuietWindow : public CleanRunWindow {
  public:
    void setWindowEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void showCleanStatusPanel() override {}
    void refillKeepCookies() override {}
    void saveSettings() override {}
};

// Settings with exactly these boxes ticked, for a clean run.
inline void tickOnly(Options& options, const QList<Options::Box>& boxes) {
    for (int box = 0; box < Options::kBoxCount; ++box)
        options.setTicked(Options::Box(box), boxes.contains(Options::Box(box)));
}

// Keeps the addresses it was asked to open.
class FakeWebSiteOpener : public WebSiteOpener {
  public:
    void open(const QUrl& address) override { opened << address; }
    QList<QUrl> opened;
};
