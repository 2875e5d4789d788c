#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <string_view>

// Which file an entry was: the device and inode of the entry itself, never of a link's target.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A file as it was when it was listed for shredding. A shred later reaches it again by its
// folder's path as it was then, with every symbolic link on the way already resolved, and
// without following any link at all, and destroys it only when the entry there is still the
// same file: a folder swapped for a link, or a file swapped for another, since the listing
// cannot lead the shred to something the user never listed.
struct ListedFile {
    QString path;             // as listed and shown
    QByteArray folder;        // the folder's absolute path with no link in it
    QByteArray name;          // the entry's name in that folder
    bool identified = false;  // false when nothing was there at the time
    FileIdentity identity;

    // Looks at the path now. Its folder part is resolved as the user named it (links and all);
    // its last component is looked at itself, not followed, whatever slashes or "." follow it.
    static ListedFile atPath(const QString& path);
    // An entry of a folder held open by a walk; linkFreeFolder is that folder's path with no
    // link in it, path the entry's path as shown.
    static ListedFile inFolder(int folderFd, QByteArray linkFreeFolder, std::string_view name,
                               QString path);
    // The same for an entry a walk has just looked at and found to be the file identity.
    static ListedFile seen(QByteArray linkFreeFolder, std::string_view name, QString path,
                           FileIdentity identity);
};

// The path with no link in it of each folder a walk reports its files in, looked up once per
// folder: a walk's files arrive folder by folder.
class LinkFreeFolders {
  public:
    // folder is a path the walk reached without following links below one of its starting
    // points; only those starting points may be links.
    const QByteArray& of(std::string_view folder);

  private:
    std::string m_lastFolder;
    QByteArray m_lastResolved;
    bool m_any = false;
};
