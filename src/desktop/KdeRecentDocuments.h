#pragma once

#include <QList>
#include <QString>
#include <functional>

// KDE's recent-document list as KIO's KRecentDocument keeps it: one desktop entry file per
// document in $XDG_DATA_HOME/RecentDocuments, of type Link, its URL in the key URL (written as
// "URL[$e]=" with KConfig's expansion mark). Newer KIO also adds each document to GTK's
// recently-used.xbel; that file is RecentlyUsedFile's.
class KdeRecentDocuments {
  public:
    struct Document {
        QString fileName;  // in the folder, "report.odt.desktop"
        QString url;       // empty when the file names none
    };
    enum class State { Missing, Read, Damaged };

    explicit KdeRecentDocuments(const QString& dataHome);

    // The documents in file-name order. Damaged: the folder is a link or cannot be read; *error
    // says why. A file that cannot be read is listed without a URL.
    State read(QList<Document>* documents, QString* error) const;
    // Removes the files of the documents drop picks; false with *error when a file or the folder
    // could not be changed (the others are still removed).
    bool removeWhere(const std::function<bool(const Document&)>& drop, QString* error) const;

    // The URL in a desktop entry's text; empty when it has none.
    static QString urlOf(const QByteArray& desktopEntry);

  private:
    QString m_dataHome;
};
