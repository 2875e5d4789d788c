#pragma once

#include <QAccessibleWidget>

class HButton;

// What screen readers see of an HButton: a push button named by its caption (without its
// padding blanks), pressed while down, with a press action that clicks it.
class HButtonAccessible : public QAccessibleWidget {
  public:
    explicit HButtonAccessible(HButton* button);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

  private:
    HButton* button() const;
};

// Registers the interface with Qt's accessibility; safe to call more than once.
void installHButtonAccessibility();
