#pragma once

#include "desktop/RememberedList.h"

// A history kept as a text file of one entry per line, as Xfce's application finder keeps the
// commands it ran ($XDG_CACHE_HOME/xfce4/appfinder/history; before 4.16
// xfce4/xfce4-appfinder/history). Blank lines are no entries. Removing an entry keeps every
// other line byte for byte; clearing leaves an empty file. A file that is no UTF-8 text is
// taken as damaged and left alone.
class LineHistoryFile final : public RememberedList {
  public:
    // The file base/relative; base is one of the user's folders ($XDG_CACHE_HOME).
    LineHistoryFile(QString base, QString relative);

    std::optional<QStringList> entries(QString* error = nullptr) const override;
    bool clear(QString* error) override;
    bool remove(const QString& entry, QString* error) override;

  private:
    QString m_base;
    QString m_relative;
};
