#include "views/WindowViews.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "views/Controls.h"
#include "views/KeyedStatusBar.h"

WidgetStatusReport::WidgetStatusReport(QWidget& window)
    : m_box(control<QScrollArea>(&window, QStringLiteral("scrProgressIndicator"))),
      m_progress(control<QLabel>(&window, QStringLiteral("lblProgressIndicator"))),
      m_counter(control<QLabel>(&window, QStringLiteral("lblNumberOfFilesDeleted"))) {}

void WidgetStatusReport::showCleanStatus(const QString& text) {
    show(text, Qt::AlignCenter);
}

void WidgetStatusReport::showListing(const QString& text) {
    show(text, Qt::AlignLeft | Qt::AlignTop);
}

void WidgetStatusReport::show(const QString& text, Qt::Alignment alignment) {
    ++m_textsShown;
    m_progress->setAlignment(alignment);
    m_progress->setText(text);
    m_box->verticalScrollBar()->setValue(0);
}

void WidgetStatusReport::countDeletedFile() {
    m_counter->setText(QString::number(m_counter->text().toLongLong() + 1));
}

WidgetPopupBlockerView::WidgetPopupBlockerView(QWidget& window, KeyedStatusBar& statusBar)
    : m_button(control<QAbstractButton>(&window, QStringLiteral("cmdChangePopupStatus"))),
      m_label(control<QLabel>(&window, QStringLiteral("lblPopupBlockerStatus"))),
      m_statusBar(statusBar) {}

void WidgetPopupBlockerView::setPopupButtonCaption(const QString& caption) {
    m_button->setText(caption);
}

void WidgetPopupBlockerView::setPopupStatusPanel(const QString& text) {
    m_statusBar.setPanelText(QStringLiteral("popup"), text);
}

void WidgetPopupBlockerView::setPopupStatusLabel(const QString& caption) {
    m_label->setText(caption);
}

void WidgetPopupBlockerView::setPopupCountPanel(const QString& text) {
    m_statusBar.setPanelText(QStringLiteral("popupcount"), text);
}
