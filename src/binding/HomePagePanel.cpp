#include "binding/HomePagePanel.h"

#include <QLineEdit>
#include <QTimer>

#include "views/Controls.h"
#include "window/LabelButton.h"

HomePagePanel::HomePagePanel(QWidget& window, const PlatformPaths& paths, RegistryStore& store,
                             Dialogs& dialogs, HomePageWrites& browserWrites)
    : m_address(control<QLineEdit>(&window, QStringLiteral("txtHomeURL"))),
      m_guard(paths, store, dialogs, *this, browserWrites) {
    QObject::connect(control<LabelButton>(&window, QStringLiteral("lblSave")),
                     &LabelButton::clicked, &m_connections, [this] { m_guard.save(); });
    QObject::connect(control<LabelButton>(&window, QStringLiteral("lblUseBlank")),
                     &LabelButton::clicked, &m_connections, [this] { m_guard.useBlank(); });
    auto* timer = control<QTimer>(&window, QStringLiteral("TimerSetIEHomePage"));
    QObject::connect(timer, &QTimer::timeout, &m_connections, [this] { m_guard.tick(); });
    timer->start(HomePageGuard::TickInterval);
}

QString HomePagePanel::homeUrlText() const {
    return m_address->text();
}

void HomePagePanel::setHomeUrlText(const QString& text) {
    m_address->setText(text);
}

void HomePagePanel::focusHomeUrl() {
    m_address->setFocus();
}
