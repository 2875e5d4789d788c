#pragma once

#include <QLoggingCategory>
#include <functional>
#include <memory>
#include <vector>

#include "registry/KeyProvider.h"

Q_DECLARE_LOGGING_CATEGORY(lcDesktopLists)

// One real list behind a provided key: a file or folder of one program.
class ListSource {
  public:
    enum class State {
        Missing,  // the program keeps no such list here
        Read,
        Damaged,  // something is there that cannot be read or is not in the program's format
    };
    using Pick = std::function<bool(const QString& valueName)>;

    virtual ~ListSource() = default;
    // The entries as values (unique names, stable between calls); Damaged: *error says why.
    virtual State read(QList<ProvidedValue>* entries, QString* error) = 0;
    // Whether read() would find the list (anything but Missing), without keeping its entries.
    virtual bool isPresent() {
        QList<ProvidedValue> entries;
        QString error;
        return read(&entries, &error) != State::Missing;
    }
    // Removes the entries pick chooses, keeping everything else of the program's file; true when
    // it did or there was nothing to remove, false with *error when the store was left as it was
    // (damaged, or it could not be written).
    virtual bool removeWhere(const Pick& pick, QString* error) = 0;
};

// A key whose values are the entries of several programs' lists, one value per name (an entry
// that two programs keep under the same name is one value, and removing it removes it from
// both). The key exists when any of the programs keeps its list. A damaged store is left alone,
// reported in the category "dorvane.desktoplists", and makes clearing answer
// ERROR_REGISTRY_IO_FAILED.
class ListKeyProvider : public KeyProvider {
  public:
    ListKeyProvider(Key key, std::vector<std::unique_ptr<ListSource>> sources);

    Key key() const override { return m_key; }
    std::optional<QList<ProvidedValue>> values() override;
    bool isListed() override;
    Registry::Result clear() override;
    Registry::Result remove(const QString& name) override;

  private:
    Registry::Result removeWhere(const ListSource::Pick& pick);

    Key m_key;
    std::vector<std::unique_ptr<ListSource>> m_sources;
};
