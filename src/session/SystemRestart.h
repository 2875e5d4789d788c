#pragma once

#include <QProcessEnvironment>

// Restarts the machine when the user may do so; otherwise does nothing and says nothing.
class SystemRestart {
  public:
    virtual ~SystemRestart() = default;
    virtual void restart() = 0;
};

// systemd-logind on the system bus: CanReboot must answer "yes" or "challenge", then
// Reboot(interactive = true). Refuses to act inside a test world (DORVANE_TEST_WORLD set), so
// that no test can restart the machine by accident.
class LogindRestart : public SystemRestart {
  public:
    explicit LogindRestart(const QProcessEnvironment& environment);
    void restart() override;

  private:
    bool m_inTestWorld;
};
