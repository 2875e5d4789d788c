#pragma once

#include "platform/Dialogs.h"

class QWidget;

// The real dialogs: QMessageBox, QInputDialog and QFileDialog over a parent window. Every text
// is shown as plain text, never as markup.
class QtDialogs : public Dialogs {
  public:
    void setParentWindow(QWidget* parent) { m_parent = parent; }

    bool question(const QString& text, const QString& title, DialogIcon icon) override;
    void information(const QString& text, const QString& title, DialogIcon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& initialText) override;
    QString openFile(const QString& title, const QString& filter) override;

  private:
    QWidget* m_parent = nullptr;
};
