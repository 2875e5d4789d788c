#pragma once

#include <QObject>

#include "homepage/HomePageGuard.h"
#include "homepage/HomePageView.h"

class Dialogs;
class HomePageWrites;
class PlatformPaths;
class QLineEdit;
class QTimer;
class QWidget;
class RegistryStore;

// Binds the home page panel of the main window (txtHomeURL, lblSave, lblUseBlank) and the
// timer TimerSetIEHomePage to the home page guard, and starts the timer: from now on the
// browser's start page is written back once a minute.
class HomePagePanel : public HomePageView {
  public:
    HomePagePanel(QWidget& window, const PlatformPaths& paths, RegistryStore& store,
                  Dialogs& dialogs, HomePageWrites& browserWrites);

    // Takes the guarded address from HomePage.txt or the registry and shows it in txtHomeURL.
    void refresh() { m_guard.refresh(); }
    HomePageGuard& guard() { return m_guard; }

    // HomePageView
    QString homeUrlText() const override;
    void setHomeUrlText(const QString& text) override;
    void focusHomeUrl() override;

  private:
    QLineEdit* m_address;
    HomePageGuard m_guard;
    // Context of the connections to the window's controls: they end with this panel.
    QObject m_connections;
};
