#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "platform/PlatformPaths.h"

// A fresh temporary world for one test: home, XDG folders, runtime folder, program folder and a
// drive, all below one temporary folder that is removed afterwards. environment() is what the
// program under test sees, in-process through paths() or as a child process's environment.
class TestWorld {
  public:
    TestWorld();

    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QString programFolder() const { return path("program"); }
    QString programFile(const QString& name) const { return path("program/" + name); }
    QString runtimeFolder() const { return path("runtime"); }
    QString configHome() const { return path("config"); }
    QString driveFolder() const { return path("drive"); }

    QProcessEnvironment environment() const { return m_environment; }
    PlatformPaths paths() const { return PlatformPaths(m_environment); }

    // Writes a file below the world, creating its folders; relative to root().
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    // Every file below the world (a link as its target's text) with its bytes, by its path
    // relative to root(): what a test compares to see that nothing changed.
    QMap<QString, QByteArray> files() const;

  private:
    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
};
