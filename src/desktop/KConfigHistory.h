#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>
#include <functional>
#include <optional>

#include "desktop/RememberedList.h"

// A history a KDE program keeps as string lists in one group of a KConfig file: KRunner's
// commands (Plasma 5.20 and later: $XDG_DATA_HOME/krunnerstaterc; before:
// $XDG_CONFIG_HOME/krunnerrc; group [PlasmaRunnerManager][History], one list per activity, keyed
// by the activity's id) or KFind's searches ($XDG_CONFIG_HOME/kfindrc, group [History], lists
// Patterns and Directories). Entries are the items of the lists, each once. Clearing removes the
// lists, removing an entry rewrites only the lists that held it; every other line stays byte for
// byte. A file that is no UTF-8 text is taken as damaged and left alone.
class KConfigHistory final : public RememberedList {
  public:
    // group as its header line reads ("[PlasmaRunnerManager][History]"); keys names the lists,
    // none meaning every key of the group.
    // The file base/relative; base is one of the user's folders.
    KConfigHistory(QString base, QString relative, QByteArray group, QByteArrayList keys = {});

    static KConfigHistory krunner(const QString& base, const QString& relative);
    static KConfigHistory kfind(const QString& base, const QString& relative);

    std::optional<QStringList> entries(QString* error = nullptr) const override;
    bool clear(QString* error) override;
    bool remove(const QString& entry, QString* error) override;

    // A KConfig list value as it stands in the file, and back.
    static QStringList listFromValue(const QByteArray& value);
    static QByteArray valueFromList(const QStringList& list);

  private:
    // Rewrites the file, every history list passed through change (nothing: the line goes).
    bool rewrite(const std::function<std::optional<QStringList>(const QStringList&)>& change,
                 QString* error);

    QString m_base;
    QString m_relative;
    QByteArray m_group;
    QByteArrayList m_keys;
};
