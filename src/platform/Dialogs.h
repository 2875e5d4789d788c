#pragma once

#include <QString>

enum class DialogIcon { None, Information, Question, Warning, Critical };

// Every message box, input box and file dialog of the program goes through this, so that
// tests can answer them and see what was shown.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Yes and No buttons; true only when the answer was Yes.
    virtual bool question(const QString& text, const QString& title, DialogIcon icon) = 0;
    // An OK button.
    virtual void information(const QString& text, const QString& title, DialogIcon icon) = 0;
    // An input box; the typed text, or empty when cancelled.
    virtual QString input(const QString& prompt, const QString& title,
                          const QString& initialText) = 0;
    // A file-open dialog; the chosen path, or empty when cancelled.
    virtual QString openFile(const QString& title, const QString& filter) = 0;
};
