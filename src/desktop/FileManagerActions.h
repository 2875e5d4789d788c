#pragma once

#include <QFlags>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>
#include <vector>

#include "desktop/ShellVerb.h"

class PlatformPaths;

// Puts a context-menu entry into one file manager's own action files.
class FileManagerActionWriter {
  public:
    virtual ~FileManagerActionWriter() = default;
    // Adds the entry, or brings an entry of the same id up to date; false when its files could
    // not be written (they are then left as they were).
    virtual bool publish(const ShellVerb& verb) = 0;
};

// The context-menu entries of the file managers the user has.
class FileManagerActions {
  public:
    enum FileManager { Nautilus = 0x1, Dolphin = 0x2, Thunar = 0x4 };
    Q_DECLARE_FLAGS(FileManagers, FileManager)

    // Writers for the chosen file managers, into the user's folders that paths names.
    FileManagerActions(const PlatformPaths& paths, FileManagers fileManagers);
    explicit FileManagerActions(std::vector<std::unique_ptr<FileManagerActionWriter>> writers);
    ~FileManagerActions();

    // The file managers whose program is found on the PATH of environment.
    static FileManagers installed(const QProcessEnvironment& environment);
    // The folders the writers of every file manager, installed or not, write their files in.
    static QStringList folders(const PlatformPaths& paths);

    // Publishes the entry in every file manager, also when one of them fails; true when all
    // succeeded.
    bool publish(const ShellVerb& verb);

  private:
    std::vector<std::unique_ptr<FileManagerActionWriter>> m_writers;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FileManagerActions::FileManagers)
