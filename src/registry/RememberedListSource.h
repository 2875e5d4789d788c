#pragma once

#include <memory>

#include "desktop/RememberedList.h"
#include "registry/ListKeyProvider.h"

// A desktop list of what the user did (a run history, remembered searches) as a list behind a
// key: one text value per entry, named by and holding the entry.
class RememberedListSource final : public ListSource {
  public:
    explicit RememberedListSource(std::unique_ptr<RememberedList> list);

    State read(QList<ProvidedValue>* entries, QString* error) override;
    bool removeWhere(const Pick& pick, QString* error) override;

  private:
    std::unique_ptr<RememberedList> m_list;
};
