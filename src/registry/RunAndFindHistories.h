#pragma once

#include <vector>

#include "desktop/GSettingsList.h"
#include "desktop/KConfigHistory.h"
#include "desktop/LineHistoryFile.h"
#include "desktop/RememberedLists.h"
#include "registry/RememberedListProvider.h"

class PlatformPaths;

// The keys of the Explorer's Run and Find histories, served by the desktop's own lists:
// Explorer\RunMRU by the commands run in GNOME Shell (Alt+F2), KRunner and Xfce's application
// finder; Explorer\Doc Find Spec MRU by the searches that file finders on Debian remember: the
// names and folders searched in KFind, and Nemo's file and content searches (GSettings
// org.nemo.search). Each program's file is looked for where its present version keeps it and
// where older versions kept it.
class RunAndFindHistories {
  public:
    explicit RunAndFindHistories(const PlatformPaths& paths);
    RunAndFindHistories(const RunAndFindHistories&) = delete;
    RunAndFindHistories& operator=(const RunAndFindHistories&) = delete;

    std::vector<KeyProvider*> providers() { return {&m_runKey, &m_findKey}; }

  private:
    GSettingsList m_gnomeShell;
    KConfigHistory m_krunner;
    KConfigHistory m_krunnerBefore520;
    LineHistoryFile m_appFinder;
    LineHistoryFile m_appFinderBefore416;
    RememberedLists m_runs;
    KConfigHistory m_kfind;
    GSettingsList m_nemoFiles;
    GSettingsList m_nemoContents;
    RememberedLists m_searches;
    RememberedListProvider m_runKey;
    RememberedListProvider m_findKey;
};
