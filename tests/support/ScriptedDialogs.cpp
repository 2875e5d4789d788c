#include "ScriptedDialogs.h"

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Shown& shown : m_shown)
        result << shown.text;
    return result;
}

bool ScriptedDialogs::question(const QString& text, const QString& title, DialogIcon icon) {
    m_shown.append({Kind::Question, text, title, icon});
    return !m_questionAnswers.isEmpty() && m_questionAnswers.dequeue();
}

void ScriptedDialogs::information(const QString& text, const QString& title, DialogIcon icon) {
    m_shown.append({Kind::Information, text, title, icon});
}

QString ScriptedDialogs::input(const QString& prompt, const QString& title, const QString&) {
    m_shown.append({Kind::Input, prompt, title, DialogIcon::None});
    return m_textAnswers.isEmpty() ? QString() : m_textAnswers.dequeue();
}

QString ScriptedDialogs::openFile(const QString& title, const QString&) {
    m_shown.append({Kind::OpenFile, title, title, DialogIcon::None});
    return m_textAnswers.isEmpty() ? QString() : m_textAnswers.dequeue();
}
