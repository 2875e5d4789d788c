#pragma once

#include <QProcessEnvironment>
#include <QString>

// A real browser of the machine (Debian's Chromium or Firefox ESR), run headless on a profile in
// the test's world: each visit starts the browser on one address, lets it load the page with
// everything on it, and waits until it has quit, so its stores are on disk afterwards.
class HeadlessBrowser {
  public:
    enum class Kind { Chromium, Firefox };

    // environment: what the browser sees; its XDG folders decide where profile and cache go.
    HeadlessBrowser(Kind kind, QProcessEnvironment environment);

    // The browser's program, or empty text when it is not installed.
    static QString program(Kind kind);

    // Creates the profile where the user's would be (Firefox lists it in its profiles.ini);
    // true when that worked.
    bool createProfile();
    // True when the browser loaded the page and quit normally. Events are processed meanwhile,
    // so a site served by this thread answers.
    bool visit(const QString& url);

  private:
    bool run(QStringList arguments);

    Kind m_kind;
    QProcessEnvironment m_environment;
    QString m_profileFolder;
};
