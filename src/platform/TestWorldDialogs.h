#pragma once

#include <QProcessEnvironment>
#include <memory>

#include "platform/Dialogs.h"

// The dialogs of the program when a test runs it in a temporary world (DORVANE_TEST_WORLD set)
// and says how its questions are answered (DORVANE_TEST_ANSWER "yes" or "no"): nobody is at
// the keyboard there, so nothing is shown. Each text goes to standard error as one line,
// "dialog: " followed by the title, ": " and the text with its line ends as "\n"; every
// question gets the answer given, an input box nothing, the file dialog no file.
class TestWorldDialogs : public Dialogs {
  public:
    // These dialogs when the environment asks for them, else none.
    static std::unique_ptr<Dialogs> fromEnvironment(const QProcessEnvironment& environment);

    explicit TestWorldDialogs(bool answer) : m_answer(answer) {}

    bool question(const QString& text, const QString& title, DialogIcon icon) override;
    void information(const QString& text, const QString& title, DialogIcon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& initialText) override;
    QString openFile(const QString& title, const QString& filter) override;

  private:
    bool m_answer;
};
