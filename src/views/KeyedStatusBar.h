#pragma once

#include <QHash>
#include <QStatusBar>

class QLabel;

// A status bar of text panels that are addressed by a key rather than by position. Each panel is
// a permanent label whose objectName is its key.
class KeyedStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit KeyedStatusBar(QWidget* parent = nullptr);

    // Appends a panel; stretch as for QStatusBar::addPermanentWidget.
    QLabel* addPanel(const QString& key, const QString& toolTip, const QString& text,
                     int stretch = 0);

    // An unknown key changes nothing and reads as empty text.
    void setPanelText(const QString& key, const QString& text);
    QString panelText(const QString& key) const;
    QLabel* panel(const QString& key) const;
    QStringList keys() const { return m_order; }

  signals:
    // A panel was clicked with the left mouse button (pressed and released on it).
    void panelClicked(const QString& key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QHash<QString, QLabel*> m_panels;
    QStringList m_order;
};
