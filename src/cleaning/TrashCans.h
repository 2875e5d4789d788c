#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>

// The user's freedesktop.org trash cans: the home trash, and on each drive $topdir/.Trash/$uid
// (used only where $topdir/.Trash is a real folder with the sticky bit, so that nobody else
// can have put it there) and $topdir/.Trash-$uid. A can counts only when it is a real folder
// owned by the user; none is ever created.
//
// Emptying a can removes everything in its files and info folders and empties its
// directorysizes cache. Nothing else in the can or outside it is touched: no link is followed
// (a link in the trash is removed itself), no other mount is entered, and a drive's cans are
// reached from its root without following a link. Read-only folders in the trash are made
// writable for the user first, since the user asked for them to go. A folder that cannot be
// opened or read at all stays, with the folders that hold it and the info file of the trashed
// item it belongs to; everything else still goes.
class TrashCans {
  public:
    TrashCans(QString homeTrash, QStringList driveRoots, uid_t user);

    // Empties every can; true when everything in them is gone.
    bool emptyAll() const;
    // Empties the cans of the drive at root only (not the home trash).
    bool emptyDrive(const QString& root) const;
    // The cans an emptying would empty now, by path, the home trash first.
    QStringList cans() const;
    // The folders in the cans the last emptying could not open or read.
    int unreadableFolders() const { return m_unreadableFolders; }

  private:
    bool emptyHomeTrash() const;
    bool emptyDriveCans(const QString& root) const;

    QString m_homeTrash;
    QStringList m_driveRoots;
    uid_t m_user;
    mutable int m_unreadableFolders = 0;  // a figure of the last emptying, not of the cans
};
