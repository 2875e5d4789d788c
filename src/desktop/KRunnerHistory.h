#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

#include "desktop/RememberedList.h"

// KRunner's history of what the user ran: a KConfig file (Plasma 5.20 and later:
// $XDG_DATA_HOME/krunnerstaterc; before: $XDG_CONFIG_HOME/krunnerrc) whose group
// [PlasmaRunnerManager][History] holds one string list per activity (the key is the activity's
// id). Entries are the items of every list, each once. Clearing removes the lists, removing an
// entry rewrites only the lists that held it; every other line stays byte for byte. A file that
// is no UTF-8 text is taken as damaged and left alone.
class KRunnerHistory final : public RememberedList {
  public:
    explicit KRunnerHistory(QString path);

    QStringList entries(QString* error = nullptr) const override;
    bool clear(QString* error) override;
    bool remove(const QString& entry, QString* error) override;

    // A KConfig list value as it stands in the file, and back.
    static QStringList listFromValue(const QByteArray& value);
    static QByteArray valueFromList(const QStringList& list);

  private:
    // Rewrites the file, every history list passed through change (nothing: the line goes).
    bool rewrite(const std::function<std::optional<QStringList>(const QStringList&)>& change,
                 QString* error);

    QString m_path;
};
