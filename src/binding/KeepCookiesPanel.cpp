#include "binding/KeepCookiesPanel.h"

#include <QListWidget>

#include "shredding/PumpingShredObserver.h"
#include "views/Controls.h"
#include "window/LabelButton.h"

KeepCookiesPanel::KeepCookiesPanel(QWidget& window, UrlCache& cache, StatusReport& status,
                                   std::function<void(WindowPanel)> showPanel, WorkStop& stop)
    : m_scratch(*control<QListWidget>(&window, QStringLiteral("List1")), false),
      m_keepCookies(*control<QListWidget>(&window, QStringLiteral("lstKeepCookies")), true),
      m_showPanel(std::move(showPanel)),
      m_cleaner(cache, status, windowEventPump(stop)) {
    auto onClick = [&](const char* name, auto handler) {
        QObject::connect(control<LabelButton>(&window, QString::fromLatin1(name)),
                         &LabelButton::clicked, &m_connections, handler);
    };
    onClick("lblKeepCookies", [this] {
        m_showPanel(WindowPanel::KeepCookies);
        fillIfEmpty();
    });
    onClick("lblKeepCookiesSelectAll", [this] { m_keepCookies.tickAll(); });
    onClick("lblKeepCookiesKeep", [this] { m_showPanel(WindowPanel::Browser); });
}

void KeepCookiesPanel::plugInto(CleanRun& cleanRun) {
    m_cleaner.plugInto(cleanRun, m_scratch, m_keepCookies);
}

void KeepCookiesPanel::refill() {
    m_cleaner.GetCacheURLList(m_keepCookies, UrlCacheCleaner::kCookiePrefix);
}

void KeepCookiesPanel::fillIfEmpty() {
    if (m_keepCookies.isEmpty())
        refill();
}
