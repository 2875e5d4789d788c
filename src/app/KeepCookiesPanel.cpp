#include "app/KeepCookiesPanel.h"

#include <QListWidget>

#include "app/Controls.h"
#include "app/LabelButton.h"
#include "shredding/PumpingShredObserver.h"

namespace {

constexpr int kBrowserPanel = 0;
constexpr int kKeepCookiesPanel = 10;

}  // namespace

KeepCookiesPanel::KeepCookiesPanel(QWidget& window, UrlCache& cache, StatusReport& status,
                                   std::function<void(int)> showPanel, WorkStop& stop)
    : m_scratch(*control<QListWidget>(&window, QStringLiteral("List1")), false),
      m_keepCookies(*control<QListWidget>(&window, QStringLiteral("lstKeepCookies")), true),
      m_showPanel(std::move(showPanel)),
      m_cleaner(cache, status, windowEventPump(stop)) {
    auto onClick = [&](const char* name, auto handler) {
        QObject::connect(control<LabelButton>(&window, QString::fromLatin1(name)),
                         &LabelButton::clicked, &m_connections, handler);
    };
    onClick("lblKeepCookies", [this] {
        m_showPanel(kKeepCookiesPanel);
        fillIfEmpty();
    });
    onClick("lblKeepCookiesSelectAll", [this] { m_keepCookies.tickAll(); });
    onClick("lblKeepCookiesKeep", [this] { m_showPanel(kBrowserPanel); });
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
