#pragma once

#include <QString>
#include <QStringList>

// The paths handed over while the login is still to come, in the order they came. Nobody can
// be asked about them yet and anyone who can reach the socket can send them, so only so many
// are held, and so much text: the rest is refused and counted, and the user is told once the
// login has succeeded.
class HeldPaths {
  public:
    static constexpr qsizetype kMostPaths = 10000;
    static constexpr qsizetype kMostBytes = qsizetype(16) * 1024 * 1024;

    explicit HeldPaths(qsizetype mostPaths = kMostPaths, qsizetype mostBytes = kMostBytes)
        : m_mostPaths(mostPaths), m_mostBytes(mostBytes) {}

    // Holds a path when there is room for it; an empty one asks for nothing and is not held.
    void hold(const QString& path);
    // The held paths, forgotten here.
    QStringList take();
    // Forgets everything, refused ones too (the login was cancelled).
    void clear();
    qsizetype refused() const { return m_refused; }
    // What the user is told after the login when paths were refused; empty when none were.
    // Forgets the refused count.
    QString takeRefusedMessage();

  private:
    qsizetype m_mostPaths;
    qsizetype m_mostBytes;
    QStringList m_paths;
    qsizetype m_bytes = 0;
    qsizetype m_refused = 0;
};
