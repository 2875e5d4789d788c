#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The addresses bookmarked in one Chromium-family profile: its "Bookmarks" file and, in newer
// builds, "Account Bookmarks" (JSON trees of folders and "url" nodes under "roots").
class ChromiumBookmarks {
  public:
    explicit ChromiumBookmarks(QString profileFolder);

    // Every bookmarked address; empty when the profile has no bookmarks; std::nullopt when a
    // bookmarks file is there but cannot be read (then nobody can tell what is bookmarked).
    std::optional<QStringList> addresses() const;

  private:
    QString m_profileFolder;
};
