#pragma once

#include <QDBusConnection>
#include <QString>

// The histories that clipboard managers keep of what the user copied: Klipper
// ($XDG_DATA_HOME/klipper/history2.lst), GPaste ($XDG_DATA_HOME/gpaste/<history>.xml) and CopyQ
// ($XDG_CONFIG_HOME/copyq/copyq_tab_*.dat). A manager that runs keeps its history in memory and
// writes it back, so it is asked to empty it itself (Klipper and GPaste over D-Bus, CopyQ
// through its own command); its files are removed in any case, so that a manager started later
// finds no history. A manager that does not run is never started. A symbolic link or anything
// but a regular file in a history file's place is left alone and reported.
class ClipboardManagers {
  public:
    ClipboardManagers(QString dataHome, QString configHome,
                      QDBusConnection bus = QDBusConnection::sessionBus());

    // Empties every history; false with *error (one line per failure) when one was left whole.
    bool clear(QString* error);

  private:
    bool askRunningManagers(QString* error);
    bool removeHistoryFiles(QString* error);

    QString m_dataHome;
    QString m_configHome;
    QDBusConnection m_bus;
};
