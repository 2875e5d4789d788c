#pragma once

#include <functional>

#include "platform/Dialogs.h"

// The dialogs of the logic without a window: nobody is asked anything (every question is
// answered No, as if declined), and what a message box would show goes to the given sink.
class CliDialogs : public Dialogs {
  public:
    explicit CliDialogs(std::function<void(const QString&)> tell) : m_tell(std::move(tell)) {}
    bool question(const QString&, const QString&, DialogIcon) override { return false; }
    void information(const QString& text, const QString&, DialogIcon) override { m_tell(text); }
    QString input(const QString&, const QString&, const QString&) override { return QString(); }
    QString openFile(const QString&, const QString&) override { return QString(); }

  private:
    std::function<void(const QString&)> m_tell;
};
