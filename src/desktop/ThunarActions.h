#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "desktop/FileManagerActions.h"

// Thunar keeps the user's custom actions, ours among them, in one file (uca.xml, root
// <actions>, one <action> each, told apart by <unique-id>). The user's other actions are kept
// exactly as they are; ours is added once and brought up to date in its place afterwards. A
// uca.xml that is a symbolic link to a regular file of the user's own is kept a link: the file
// it names is updated.
class ThunarActions : public FileManagerActionWriter {
  public:
    // actionsFile is the user's uca.xml; while it does not exist, the first of defaultFiles that
    // does is where it starts from, as Thunar itself would have read that one instead.
    ThunarActions(QString actionsFile, QStringList defaultFiles);
    bool publish(const ShellVerb& verb) override;

    // The actions file with the verb's action added or replaced, every other part kept; nothing
    // when actionsFile is no readable actions file (it must then stay as it is).
    static std::optional<QByteArray> merge(const QByteArray& actionsFile, const ShellVerb& verb);
    // The command Thunar runs through the shell, %f standing for the clicked path.
    static QString command(const ShellVerb& verb);

  private:
    // The file that holds the actions: the actions file itself, or the regular file of the
    // user's own that it links to (linked). Nothing for any other symbolic link.
    struct StoredFile {
        QString path;
        bool linked = false;
    };
    std::optional<StoredFile> storedFile() const;
    // The text to start from; nothing when the file is there but must not be read (a further
    // link, anything but a plain file, a linked file of another user) or cannot be read.
    std::optional<QByteArray> currentText(const StoredFile& stored) const;

    QString m_actionsFile;
    QStringList m_defaultFiles;
};
