#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "shredding/FileShredder.h"
#include "shredding/KeptFiles.h"

// What a series of shreds ("Delete Now", a search's clean, a clean run's sweep) did to each
// file: overwritten in place, overwritten while older copies may survive elsewhere, or not
// overwritten; a symbolic link removed itself; nothing there; and, when asked, whether reading
// back found what was written. Counts and lines are made here only, so that every place that
// shows the report says the same.
class ShredReport {
  public:
    enum class Outcome { InPlace, MaySurvive, NotOverwritten, LinkRemoved, Missing };

    // A file that was not plainly overwritten in place, or whose read-back was not clean.
    struct Entry {
        QString path;
        QString why;
        bool failedVerification = false;
    };

    // Notes a shred's result; a folder that was removed is not a file of the report.
    void note(const QString& path, const ShredResult& result);
    void clear() { *this = ShredReport(); }
    bool isEmpty() const { return m_files == 0; }

    int count(Outcome outcome) const { return m_counts[int(outcome)]; }
    int verified() const { return m_verified; }
    int verificationFailed() const { return m_verificationFailed; }
    // Every file that was overwritten but not plainly in place, or whose read-back was not clean.
    const QList<Entry>& doubtful() const { return m_doubtful; }
    // The files not overwritten at all.
    const KeptFiles& kept() const { return m_kept; }
    // The symbolic links that were removed, and the paths where nothing was, in order.
    const QStringList& removedLinks() const { return m_removedLinks; }
    const QStringList& missing() const { return m_missing; }

    // The counts, one line each: overwritten in place, overwritten while old copies may survive
    // (with every reason among the files), not overwritten, links removed and paths where
    // nothing was (these two only when there are any), and with verification on, verified and
    // failed. Empty when no file was noted.
    QStringList countLines() const;
    // For the status box, after the texts it had before: the counts, then each file that was
    // not plainly overwritten in place, each link removed and each path where nothing was.
    // Empty when no file was noted.
    QString text() const;
    // For the closing message: the files whose content is still on disk, and those whose
    // read-back failed. Empty when there are none.
    QString warning() const;

    // What a shred's result counts as; std::nullopt for a folder that was removed.
    static std::optional<Outcome> outcomeOf(const ShredResult& result);
    // What the report says of a removed link and of a path where nothing was.
    static QString linkRemovedText();
    static QString missingText();
    // Why an overwritten file is not plainly overwritten in place, or its read-back not clean,
    // as the report lists it; empty when it is.
    static QString doubtsOf(const ShredResult& result);
    static bool failedVerification(const ShredResult& result);
    // Why older copies of a file may survive: "copy-on-write file system: btrfs; ...".
    static QString doubtText(const OverwriteReach& reach);
    static QString verificationText(Verification verification);

  private:
    QString doubtfulLines(bool failedOnly) const;

    int m_files = 0;
    int m_counts[5] = {};
    int m_verified = 0;
    int m_verificationFailed = 0;
    bool m_verificationAsked = false;
    QStringList m_survivalReasons;  // every distinct reason among the files that may survive
    QList<Entry> m_doubtful;
    KeptFiles m_kept;
    QStringList m_removedLinks;
    QStringList m_missing;
};
