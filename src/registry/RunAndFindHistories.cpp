#include "registry/RunAndFindHistories.h"

#include "platform/PlatformPaths.h"

namespace {

const QString kExplorer =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\");

}  // namespace

RunAndFindHistories::RunAndFindHistories(const PlatformPaths& paths)
    : m_gnomeShell(QStringLiteral("org.gnome.shell"), QStringLiteral("command-history")),
      m_krunner(KConfigHistory::krunner(paths.dataHome() + QStringLiteral("/krunnerstaterc"))),
      m_krunnerBefore520(
          KConfigHistory::krunner(paths.configHome() + QStringLiteral("/krunnerrc"))),
      m_appFinder(paths.cacheHome() + QStringLiteral("/xfce4/appfinder/history")),
      m_appFinderBefore416(paths.cacheHome() + QStringLiteral("/xfce4/xfce4-appfinder/history")),
      m_runs({&m_gnomeShell, &m_krunner, &m_krunnerBefore520, &m_appFinder, &m_appFinderBefore416}),
      m_kfind(KConfigHistory::kfind(paths.configHome() + QStringLiteral("/kfindrc"))),
      m_nemoFiles(QStringLiteral("org.nemo.search"), QStringLiteral("search-file-history")),
      m_nemoContents(QStringLiteral("org.nemo.search"), QStringLiteral("search-content-history")),
      m_searches({&m_kfind, &m_nemoFiles, &m_nemoContents}),
      m_runKey(kExplorer + QStringLiteral("RunMRU"), m_runs),
      m_findKey(kExplorer + QStringLiteral("Doc Find Spec MRU"), m_searches) {}
