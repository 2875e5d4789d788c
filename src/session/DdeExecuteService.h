#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

class Dialogs;

// Takes the place of the window's DDE topic "SrcFrm": an object on the session bus (service
// io.dorvane.Dorvane, path /SrcFrm) whose Execute(s) shows the received text to the user and
// does nothing else with it. Without a session bus, or when the name is taken, it is absent.
//
//   gdbus call --session --dest io.dorvane.Dorvane --object-path /SrcFrm
//       --method io.dorvane.Dorvane.Execute Clean
class DdeExecuteService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.dorvane.Dorvane")

  public:
    static const QString kServiceName;
    static const QString kObjectPath;

    explicit DdeExecuteService(Dialogs& dialogs,
                               QDBusConnection connection = QDBusConnection::sessionBus());
    ~DdeExecuteService() override;

    // Whether the object and its name are on the bus.
    bool isRegistered() const { return m_registered; }

  public slots:
    // Answers at once and shows the message box afterwards, so that the caller is not left
    // waiting on a box the user may leave open for minutes. At most one box is open: a text
    // that arrives while one is shown waits, and a newer one replaces it, so a flood of calls
    // costs the user two boxes, not one per call.
    Q_SCRIPTABLE void Execute(const QString& command);

  private:
    void showWaitingCommands();

    Dialogs& m_dialogs;
    std::optional<QString> m_waiting;
    bool m_showScheduled = false;
    bool m_showing = false;
    QDBusConnection m_connection;
    bool m_registered = false;
};
