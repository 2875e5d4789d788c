#pragma once

#include <QString>

#include "browser/BrowserProfiles.h"

// Whether a folder that a browser's records name is really a profile of that browser, and so a
// folder whose stores Dorvane may change and where it may write settings. The records are plain
// files that other programs can write (a sandboxed browser writes its own), and Firefox lets a
// profile's path be any absolute path; so a named folder counts only when
// - it is a folder of its own, not a symbolic link, and belongs to the user;
// - it is not the home folder, a folder above it, or the root;
// - it lies inside the bound, when there is one: the folder a Snap or a Flatpak may write;
// - it holds what the browser makes in every profile: Firefox's times.json (made with the
//   profile) or prefs.js (written at its first exit), Chromium's Preferences.
class ProfileFolderRule {
  public:
    enum class Verdict {
        Profile,
        Missing,         // nothing is there
        NotAFolder,      // a symbolic link or a file
        NotTheUsers,     // another user's folder
        HomeOrAbove,     // the home folder, a folder above it, or the root
        OutsideBound,    // outside the sandbox whose program wrote the records
        NotTheBrowsers,  // none of the browser's own files are in it
    };

    // bound: the folder the records' writer may write (real or through links), or empty.
    explicit ProfileFolderRule(const QString& homeFolder, const QString& bound = QString());

    Verdict judge(BrowserKind kind, const QString& folder) const;
    bool isProfile(BrowserKind kind, const QString& folder) const {
        return judge(kind, folder) == Verdict::Profile;
    }
    // Whether folder holds one of the files the browser makes in each of its profiles (or a
    // link in its place).
    static bool holdsBrowsersFiles(BrowserKind kind, const QString& folder);

  private:
    QString m_realHome;
    QString m_realBound;  // empty when the bound does not exist: then nothing is inside it
    bool m_bounded = false;
};
