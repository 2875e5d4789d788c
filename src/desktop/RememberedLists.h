#pragma once

#include <QList>

#include "desktop/RememberedList.h"

// Several programs' lists of the same kind (the run histories of GNOME Shell, KRunner and
// Xfce's application finder) seen as one: entries of all in turn, each once; clearing and
// removing reach every list, and a list that fails does not keep the others from being done.
class RememberedLists final : public RememberedList {
  public:
    explicit RememberedLists(QList<RememberedList*> lists);

    std::optional<QStringList> entries(QString* error = nullptr) const override;
    bool clear(QString* error) override;
    bool remove(const QString& entry, QString* error) override;

  private:
    QList<RememberedList*> m_lists;
};
