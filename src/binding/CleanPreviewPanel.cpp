#include "binding/CleanPreviewPanel.h"

#include "binding/AppServices.h"
#include "cleaning/CleanPreviews.h"
#include "cleaning/CleanRun.h"
#include "cleaning/UrlCacheListing.h"
#include "fs/WorkStop.h"
#include "views/Controls.h"
#include "views/WindowViews.h"
#include "window/LabelButton.h"

CleanPreviewPanel::CleanPreviewPanel(QWidget& window, AppServices& services, CleanRun& run,
                                     const CheckListView& keepCookies,
                                     CleanPreviewText::BoxCaption caption,
                                     WidgetStatusReport& status,
                                     std::function<void(WindowPanel)> showPanel)
    : m_services(services),
      m_run(run),
      m_keepCookies(keepCookies),
      m_text(std::move(caption)),
      m_status(status),
      m_showPanel(std::move(showPanel)) {
    QObject::connect(control<LabelButton>(&window, QStringLiteral("lblPreview")),
                     &LabelButton::clicked, &m_connections, [this] { Preview(); });
}

void CleanPreviewPanel::Preview() {
    WorkStop& stop = m_services.workStop;
    // Events reach this during long work only through the work's own letting them through.
    if (stop.isInsideWork() || stop.isRequested())
        return;
    m_showPanel(WindowPanel::CleanStatus);
    UrlCacheListing urlCache(m_services.urlCache, m_keepCookies);
    CleanPreviews previews(m_services.registry, urlCache, m_services.paths, stop, true,
                           [&stop] { stop.letEventsThrough(); });
    QList<CategoryListing> listings;
    for (const CleanCategories::Step step : m_run.stepsToRun()) {
        m_status.showCleanStatus(m_text.progress(step));
        const quint64 shown = m_status.textsShown();
        // Once for each category, so that its line is painted before its listing begins.
        stop.letEventsThrough();
        if (!mayGoOn(shown))
            return;
        listings << previews.of(step).list();
        if (!mayGoOn(shown))
            return;
    }
    m_status.showListing(m_text.of(listings));
}

bool CleanPreviewPanel::mayGoOn(quint64 shownByPreview) const {
    return !m_services.workStop.isRequested() && m_status.textsShown() == shownByPreview;
}
