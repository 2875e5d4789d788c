#include "settings/Options.h"

Options::Options(QObject* parent) : QObject(parent) {
    // The states of a first start, before any pm.ini was written.
    m_boxes.fill(BoxState::Unticked);
    m_boxes[std::size_t(Box::CtrlAllowsPopups)] = BoxState::Ticked;
    m_choices[std::size_t(Group::PopupLevel)] = int(PopupLevel::Normal);
    m_choices[std::size_t(Group::BlockingRule)] = int(BlockingRule::Site);
    m_choices[std::size_t(Group::ListTarget)] = int(ListTarget::Black);
}

void Options::setBox(Box which, BoxState state) {
    BoxState& current = m_boxes[std::size_t(which)];
    if (current == state)
        return;
    current = state;
    Q_EMIT boxChanged(which);
}

void Options::setOption(Group group, int member, bool chosen) {
    int& current = m_choices[std::size_t(group)];
    const int next = chosen ? member : (current == member ? -1 : current);
    if (next == current)
        return;
    current = next;
    Q_EMIT choiceChanged(group);
}

void Options::setUrlList(UrlList which, const QStringList& rows) {
    QStringList& current = m_lists[std::size_t(which)];
    if (current == rows)
        return;
    current = rows;
    Q_EMIT urlListChanged(which);
}

void Options::appendUrl(UrlList which, const QString& row) {
    m_lists[std::size_t(which)].append(row);
    Q_EMIT urlListChanged(which);
}

void Options::removeUrl(UrlList which, int row) {
    QStringList& rows = m_lists[std::size_t(which)];
    if (row < 0 || row >= rows.size())
        return;
    rows.removeAt(row);
    Q_EMIT urlListChanged(which);
}

void Options::setLastScan(const QString& stamp) {
    m_lastScan = stamp;
    Q_EMIT lastScanChanged(stamp);
}

void Options::setPopupBlockerOn(bool on) {
    if (m_popupBlockerOn == on)
        return;
    m_popupBlockerOn = on;
    Q_EMIT popupBlockerOnChanged(on);
}
