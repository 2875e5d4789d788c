#pragma once

#include <QList>
#include <QQueue>
#include <QString>

#include "platform/Dialogs.h"

// Answers dialogs from a script and records every one it was shown. A question with no scripted
// answer is answered No; an input or file dialog with none is cancelled.
class ScriptedDialogs : public Dialogs {
  public:
    enum class Kind { Question, Information, Input, OpenFile };
    struct Shown {
        Kind kind;
        QString text;
        QString title;
        DialogIcon icon;
    };

    void answerQuestion(bool yes) { m_questionAnswers.enqueue(yes); }
    void answerInput(const QString& text) { m_textAnswers.enqueue(text); }
    void answerOpenFile(const QString& path) { m_textAnswers.enqueue(path); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

    bool question(const QString& text, const QString& title, DialogIcon icon) override;
    void information(const QString& text, const QString& title, DialogIcon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& initialText) override;
    QString openFile(const QString& title, const QString& filter) override;

  private:
    QQueue<bool> m_questionAnswers;
    QQueue<QString> m_textAnswers;
    QList<Shown> m_shown;
};
