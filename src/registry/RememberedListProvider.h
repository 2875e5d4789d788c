#pragma once

#include "registry/KeyProvider.h"

class RememberedList;

// A key whose values are the entries of a list the desktop keeps (the run histories under
// Explorer\RunMRU, the remembered searches under Explorer\Doc Find Spec MRU): one text value per
// entry, named by the entry itself (an entry that differs from an earlier one only in case gets
// " (2)", " (3)" ... added, as names are found without regard to case). Deleting the key empties
// the list, deleting a value removes that entry. A list that could not be read or changed is
// left as it was, reported in the platform's log, and answered with ERROR_REGISTRY_IO_FAILED.
class RememberedListProvider final : public KeyProvider {
  public:
    RememberedListProvider(QString path, RememberedList& list);

    Key key() const override;
    std::optional<QList<ProvidedValue>> values() override;
    Registry::Result clear() override;
    Registry::Result remove(const QString& name) override;

  private:
    QString m_path;
    RememberedList& m_list;
};
