#pragma once

#include <functional>

#include "desktop/KdeRecentDocuments.h"
#include "desktop/RecentlyUsedFile.h"
#include "registry/ListKeyProvider.h"

// GTK's recently-used.xbel as a list: one value per bookmark, named by and holding its URL.
// With a filter, only the bookmarks it picks are listed and removed (a player's entries), and
// without any of them the program keeps no list here.
class GtkRecentSource final : public ListSource {
  public:
    using Filter = std::function<bool(const RecentBookmarks::Bookmark&)>;
    explicit GtkRecentSource(const QString& dataHome, Filter filter = {});

    State read(QList<ProvidedValue>* entries, QString* error) override;
    // Without a filter, whether the file is there; with one, whether any bookmark is picked
    // (or the file is damaged). No entry is kept.
    bool isPresent() override;
    bool removeWhere(const Pick& pick, QString* error) override;

  private:
    RecentlyUsedFile m_file;
    Filter m_filter;
};

// KDE's RecentDocuments folder as a list: one value per entry file, named by and holding the
// document's URL (the file's name when it names none).
class KdeRecentSource final : public ListSource {
  public:
    explicit KdeRecentSource(const QString& dataHome);

    State read(QList<ProvidedValue>* entries, QString* error) override;
    bool removeWhere(const Pick& pick, QString* error) override;

  private:
    static QString nameOf(const KdeRecentDocuments::Document& document);
    KdeRecentDocuments m_documents;
};
