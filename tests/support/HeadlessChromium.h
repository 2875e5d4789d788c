#pragma once

#include <QProcessEnvironment>
#include <QString>

// Debian's Chromium, run headless on a profile folder of the test's world: each visit starts the
// browser on one address, lets it load the page with everything on it, and waits until it has
// quit, so its stores are on disk afterwards.
class HeadlessChromium {
  public:
    // environment: what the browser sees (the world's XDG folders decide where its cache goes).
    HeadlessChromium(QProcessEnvironment environment, QString userDataFolder);

    // The browser's program, or empty text when it is not installed.
    static QString program();

    // True when the browser loaded the page and quit normally. Events are processed meanwhile,
    // so a site served by this thread answers.
    bool visit(const QString& url);
    QString lastOutput() const { return m_output; }

  private:
    QProcessEnvironment m_environment;
    QString m_userDataFolder;
    QString m_output;
};
