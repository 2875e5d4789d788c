#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "shredding/ShredReport.h"

class CommandOutput;

// The shred report on the command line, for shred, search --clean and the clean's sweep: each
// file's outcome in its line and its JSON entry, and at the end the counts. A file whose content
// is still on disk, a path where nothing was, or a read-back that failed is a problem (exit
// status 1). A file overwritten where old copies may survive is a warning: the passes did what
// can be done there, and the user learns what the storage may keep. A symbolic link that was
// removed is neither: the link was what was named.
class ShredOutcomes {
  public:
    // Whether every file's entry is kept for files(), or only the last one noted (for a
    // command that writes each entry as it comes).
    enum class Files { All, LastOnly };
    explicit ShredOutcomes(Files files = Files::All) : m_keep(files) {}

    // Notes a shred's result. `entry` is the file's JSON entry so far (its path is added);
    // answers the file's text line: what became of its name ("shredded  ", "removed   " when the
    // name went but the content was not overwritten, "kept      " when it stays where it was,
    // "missing   "), then `shown` (the path when empty), then what the report says of the file
    // in brackets.
    QString note(const QString& path, const ShredResult& result, QJsonObject entry = {},
                 const QString& shown = {});

    const ShredReport& report() const { return m_report; }
    // How many files were overwritten (in place or not).
    int shredded() const;
    // For a summary line: "; 2 links removed; 1 does not exist", each part only when there are
    // any.
    QString linksAndMissing() const;
    // Every file noted, in order (none when only the last is kept).
    const QJsonArray& files() const { return m_files; }
    // The entry of the file noted last.
    const QJsonObject& lastFile() const { return m_last; }

    // The end of a command: the count lines, the problems and the warnings; "report" in the
    // document. Nothing when no file was overwritten or kept.
    static void finish(const ShredReport& report, CommandOutput& output, QJsonObject& document);
    void finish(CommandOutput& output, QJsonObject& document) const {
        finish(m_report, output, document);
    }

  private:
    Files m_keep;
    ShredReport m_report;
    QJsonArray m_files;
    QJsonObject m_last;
};
