#include "cleaning/RegistryCleaners.h"

#include "cleaning/CleanRun.h"
#include "desktop/Clipboard.h"
#include "platform/StatusReport.h"
#include "registry/RegistryHelpers.h"

namespace RegistryCleaners {
namespace {

using CleanCategories::Step;

constexpr const char* kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
constexpr const char* kInternetExplorer = "Software\\Microsoft\\Internet Explorer";
constexpr const char* kBrowserPolicies = "Software\\Policies\\Microsoft\\Internet Explorer";
constexpr const char* kMicrosoft = "Software\\Microsoft";
constexpr const char* kPlayer = "Software\\Microsoft\\MediaPlayer\\Player";
constexpr const char* kRadio = "Software\\Microsoft\\MediaPlayer\\Radio";
constexpr const char* kKazaa = "Software\\Kazaa";
constexpr const char* kKazaaDesktop = "Software\\Kazaa\\Kazaa Media Desktop";

// Both Kazaa cleaners show the same line.
constexpr const char* kKazaaLine = "Cleaned the Kazaa Recent Files";

constexpr Cleaner kCleaners[] = {
    {"CleanAutoComplete",
     Step::AutoComplete,
     {{Work::SetDword, kBrowserPolicies, "Control Panel", "FormSuggest", "0"}},
     "Cleaned the Auto Complete List of files    "},
    {"CleanTypedURLs",
     Step::TypedUrls,
     {{Work::DeleteKey, kInternetExplorer, "TypedURLs"}},
     "Cleaned the Typed URLs of Internet Explorer"},
    {"ClearClipboard", Step::Clipboard, {{Work::ClearClipboard}}, "Cleaned the Clipboard    "},
    {"CleanRecentDocuments",
     Step::RecentDocuments,
     {{Work::DeleteKey, kExplorer, "RecentDocs"}},
     "Cleaned Recent Document List"},
    {"CleanRunHistory",
     Step::RunHistory,
     {{Work::DeleteKey, kExplorer, "RunMRU"}},
     "Cleaned the List of Files in Start -> Run"},
    {"CleanFindHistory",
     Step::FindHistory,
     {{Work::DeleteKey, kExplorer, "Doc Find Spec MRU"}},
     "Cleaned the Find History"},
    {"CleanMediaPlayerRecentFiles",
     Step::MediaPlayerRecentFiles,
     {{Work::DeleteKey, kPlayer, "RecentFileList"}},
     "Cleaned the Media Player Most Recently Used Files"},
    {"CleanMediaPlayerPlaylist",
     Step::MediaPlayerPlaylist,
     {{Work::DeleteKey, kPlayer, "RecentURLList"},
      {Work::DeleteKey, kPlayer, "RecentFileList"},
      {Work::DeleteKey, kRadio, "MRUList"}},
     "Cleaned the Media Player Recently Played List"},
    // The two Media Player settings share one value; run in this order, the text stays.
    {"DisableMediaPlayerRecentFiles",
     Step::DisableMediaPlayerRecentFiles,
     {{Work::SetDword, kMicrosoft, "MediaPlayer", "Preferences", "00"}},
     nullptr},
    {"DisableMediaPlayerUserIdentifier",
     Step::DisableMediaPlayerUserIdentifier,
     {{Work::SetString, kMicrosoft, "MediaPlayer", "Preferences", "00 00 00 00"}},
     nullptr},
    {"CleanKazaaRecentFiles",
     Step::KazaaRecentFiles,
     {{Work::DeleteKey, kKazaaDesktop, "Recent File List"}},
     kKazaaLine},
    {"CleanKazaaSearches", Step::KazaaSearches, {{Work::DeleteKey, kKazaa, "Search"}}, kKazaaLine},
};

// Why the clipboard was not emptied, as the line that takes the place of the cleaner's own.
QString notCleared(const QString& whyNot) {
    return QStringLiteral("Could not clear the Clipboard: %1.").arg(whyNot);
}

// Registry work is not checked (a missing key changes nothing); only the clipboard, which the
// desktop may refuse to empty, tells what it left. Returns that line, or nothing.
QString perform(const Operation& operation, RegistryStore& store, Clipboard& clipboard) {
    const QString keyRoot = QString::fromLatin1(operation.keyRoot);
    const QString key = QString::fromLatin1(operation.key);
    const QString valueName = QString::fromLatin1(operation.valueName);
    const QString data = QString::fromLatin1(operation.data);
    switch (operation.work) {
        case Work::DeleteKey:
            DeleteRegistryKey(store, Registry::HKEY_CURRENT_USER, keyRoot, key);
            break;
        case Work::SetDword:
            SetRegistryDword(store, Registry::HKEY_CURRENT_USER, keyRoot, key, valueName, data);
            break;
        case Work::SetString:
            SetRegistryString(store, Registry::HKEY_CURRENT_USER, keyRoot, key, valueName, data);
            break;
        case Work::ClearClipboard:
            if (QString whyNot; !clipboard.clear(&whyNot))
                return notCleared(whyNot);
            break;
        case Work::None:
            break;
    }
    return QString();
}

}  // namespace

std::span<const Cleaner> table() {
    return kCleaners;
}

QString run(const Cleaner& cleaner, RegistryStore& store, StatusReport& status,
            Clipboard& clipboard) {
    QString notDone;
    for (const Operation& operation : cleaner.operations) {
        if (operation.work == Work::None)
            break;
        if (const QString left = perform(operation, store, clipboard); !left.isEmpty())
            notDone = left;
    }
    if (!notDone.isEmpty())
        status.showCleanStatus(notDone);
    else if (cleaner.progressLine)
        status.showCleanStatus(QString::fromLatin1(cleaner.progressLine));
    return notDone;
}

void plugInto(CleanRun& cleanRun, RegistryStore& store, StatusReport& status,
              Clipboard& clipboard) {
    for (const Cleaner& cleaner : kCleaners) {
        cleanRun.setCleaner(cleaner.step, [&cleanRun, &cleaner, &store, &status, &clipboard] {
            if (const QString notDone = run(cleaner, store, status, clipboard); !notDone.isEmpty())
                cleanRun.noteNotCleaned(cleaner.step, notDone);
        });
    }
}

}  // namespace RegistryCleaners
