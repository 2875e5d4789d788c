#pragma once

#include <QStringList>
#include <functional>

#include "cleaning/CleanPreview.h"

class WorkStop;

// The files the pattern sweep would shred: the same walk over the same drives and patterns,
// each match with its size. A file whose content the shredder would have to leave on disk (a
// link, another name of the content, a file the user may not write) still loses its name: it
// is listed as going, with what survives as its reason. One whose name would stay too (an
// immutable file, a read-only file system, a folder that does not let it be removed) is listed
// as left alone. A stop ends the walk as it ends the sweep's. The window lets its events
// through the walk by letEventsThrough, on the pump's clock at each folder.
class SweepPreview : public CategoryPreview {
  public:
    SweepPreview(std::function<QStringList()> driveRoots, std::function<QStringList()> readPatterns,
                 WorkStop& stop, std::function<void()> letEventsThrough = {})
        : m_driveRoots(std::move(driveRoots)),
          m_readPatterns(std::move(readPatterns)),
          m_stop(stop),
          m_letEventsThrough(std::move(letEventsThrough)) {}
    CategoryListing list() override;
    // The folders the last listing could not read.
    int unreadableFolders() const { return m_unreadableFolders; }

    // What the sweep would do to name in the open folder.
    static PreviewItem itemOf(int folderFd, const char* name, const QString& path, qint64 size);

  private:
    std::function<QStringList()> m_driveRoots;
    std::function<QStringList()> m_readPatterns;
    WorkStop& m_stop;
    std::function<void()> m_letEventsThrough;
    int m_unreadableFolders = 0;
};
