#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

#include "fs/ReadAheadWalk.h"
#include "shredding/ListedFile.h"

class PatternList;

// Where a walk is: the folder it is in, and the file it is about to test when there is one.
// Building the path text costs an allocation, so it is built only when asked for.
class WalkPosition {
  public:
    WalkPosition(std::string_view folder, std::string_view file) : m_folder(folder), m_file(file) {}
    // The full path of the file, or of the folder when the walk is not at a file.
    QString path() const;
    // The folder's path and the file's name as the file system stores them (the name is empty
    // when the walk is not at a file); valid only during the call.
    std::string_view folder() const { return m_folder; }
    std::string_view file() const { return m_file; }

  private:
    std::string_view m_folder;
    std::string_view m_file;
};

// A file whose name matched one of the patterns.
struct MatchedFile {
    QString path;  // full path
    QString name;  // the name with its extension, no folder
    qint64 size = 0;
    QDateTime lastModified;
    int patternIndex = -1;  // the first pattern it matched
    FileIdentity identity;  // which file the entry was when it was looked at
    // The open folder that holds the file and the name's bytes there, valid only during the
    // call: a shredder working on them cannot be led elsewhere by a folder swapped meanwhile.
    int folderDescriptor = -1;
    std::string_view nativeFolder;  // that folder's path
    std::string_view nativeName;
};

class DriveWalkListener {
  public:
    virtual ~DriveWalkListener() = default;
    // A folder has been opened and is about to be listed.
    virtual void folderEntered(const WalkPosition& position) { (void)position; }
    // The points where the window may process its events: before each top-level folder, once
    // a folder's subfolders are done, and before each file. This is called for every file:
    // keep it cheap (look at a clock before doing anything).
    virtual void yieldPoint(const WalkPosition& position) { (void)position; }
    virtual void fileMatched(const MatchedFile& file) = 0;
};

// Walks the folders of drives and reports the files whose names match a pattern list.
//
// Each drive is walked from its root folder; files lying directly in a root folder are not
// examined. Every folder is opened relative to its parent's descriptor without following a
// symbolic link and without entering another mount (each mount is a drive of its own). A
// folder's subfolders are walked before its own files, in the order the file system lists
// them. The cancel flag is checked before each drive, before each top-level folder and on
// entering each folder: a folder already entered still has its files examined. A folder that
// cannot be opened (another user's private folder, say) or lies too deep is left out with its
// tree, and the walk goes on with its siblings; a folder that can be listed only in part has
// what was listed walked; so does one whose entries cannot be looked at (no search right).
// Each such folder is counted as unreadable. A folder that is gone,
// or is no folder of this drive any more, when its turn comes is passed over without counting.
// A drive whose root is not there is skipped; one whose root cannot be opened or listed counts.
// The folders are gone through in the order of the one FolderWalk, read ahead and their names
// matched on the machine's cores (ReadAheadWalk); each match is looked at once, and the
// listener hears of everything on the calling thread.
class DriveWalker : private SievedWalkVisitor, private EntrySieve {
  public:
    DriveWalker(const QStringList& driveRoots, const PatternList& patterns,
                DriveWalkListener& listener);

    // Walks every drive; clears the cancel flag first.
    void walk();
    // May be called from the listener's callbacks.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    // The folders the last walk left out because it could not open or list them.
    int unreadableFolders() const { return m_unreadableFolders; }
    // Folders deeper than this below a drive's root count as unreadable. The default stays
    // well inside the process's allowance of open descriptors (one is open per level).
    void setMaximumDepth(std::size_t depth) { m_folderWalk.setMaximumDepth(depth); }
    // How many threads read ahead (0: the default; 1: none, all on the calling thread).
    void setWorkers(unsigned workers) { m_folderWalk.setWorkers(workers); }

  private:
    // FolderWalkVisitor
    bool stopRequested() const override { return m_cancelled; }
    void subfolderAhead(const WalkFolder& parent, std::string_view name) override;
    void folderOpened(const WalkFolder& folder) override;
    void entriesAhead(const WalkFolder& folder) override;
    void entry(const WalkFolder& folder, std::string_view name) override;
    void sieved(const WalkFolder& folder, std::string_view name, const SievedEntry& entry) override;
    void folderUnreadable(std::string_view) override { ++m_unreadableFolders; }
    // EntrySieve: the walk's threads match the names.
    int tag(std::string_view name) const override;

    void walkDrive(const QString& root);

    QStringList m_roots;
    const PatternList& m_patterns;
    DriveWalkListener& m_listener;
    bool m_cancelled = false;
    int m_unreadableFolders = 0;
    // Whether the folder whose files are being examined already counts as unreadable.
    bool m_folderCounted = false;
    ReadAheadWalk m_folderWalk;
};
