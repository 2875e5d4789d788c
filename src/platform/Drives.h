#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The drives the program walks: the mounted volumes a file manager shows, each named by its
// mount point. DORVANE_DRIVES in the environment, when set, replaces that list with its
// colon-separated folders, so that a user can narrow the walk and every test gets its own.
class Drives {
  public:
    explicit Drives(const QProcessEnvironment& environment);

    // The root folders in the order the system lists the volumes.
    QStringList roots() const;

    // Whether a mounted volume is one the user would call a drive: not a pseudo or memory file
    // system, not below /proc, /sys, /dev or /run, and not a read-only loop image (a snap).
    static bool isUserVolume(const QString& mountPoint, const QByteArray& fileSystemType,
                             const QByteArray& device, bool readOnly);

  private:
    QProcessEnvironment m_environment;
};
