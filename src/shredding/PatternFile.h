#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class PlatformPaths;

// SearchPattern.txt in the program folder: the name patterns of the file search and of the
// clean run's sweep, one a line, UTF-8, lines separated by CR LF (LF or CR alone are read too).
//
// Every reader takes the lines from the start up to the first empty line or the end of the
// file: lines after an empty line are never read, and they are lost when the file is next
// rewritten. A line is kept exactly as typed; comparisons trim blanks and ignore case. Every
// change replaces the whole file atomically, and a file that exists but cannot be read is never
// rewritten.
class PatternFile {
  public:
    enum class Outcome {
        Written,
        Duplicate,    // the new pattern is already a line: nothing written
        Unreadable,   // the file is there but cannot be read: nothing written
        WriteFailed,  // the old file is still there, unchanged
    };

    static QString fileName() { return QStringLiteral("SearchPattern.txt"); }
    static PatternFile inProgramFolder(const PlatformPaths& paths);

    explicit PatternFile(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

    // Creates the file empty when nothing is at its path; false when that failed.
    bool createWhenMissing() const;

    // The lines as stored; nothing when the file is missing or cannot be read.
    std::optional<QStringList> readLines() const;
    // The same lines trimmed: the patterns of a search or a sweep.
    std::optional<QStringList> readPatterns() const;

    // Puts pattern, as typed and without a line end, after the lines read (each now ended by
    // CR LF), unless one of them is the same pattern.
    Outcome add(const QString& pattern) const;
    // Replaces every occurrence of oldPattern in the lines read by newPattern, ignoring case and
    // also inside longer lines, unless newPattern is already a line; every line then ends with
    // CR LF.
    Outcome modify(const QString& newPattern, const QString& oldPattern) const;
    // Drops every line that is the same pattern as one of the comma-separated parts of
    // selection; every kept line ends with CR LF.
    Outcome remove(const QString& selection) const;

    // The lines of a file's bytes up to the first empty line.
    static QStringList linesOf(const QByteArray& bytes);
    // Whether two texts name the same pattern: equal once trimmed, without regard to case.
    static bool isSamePattern(const QString& a, const QString& b);

  private:
    enum class State { Read, Missing, Unreadable };
    State read(QStringList& lines) const;
    Outcome write(const QString& text) const;

    QString m_path;
};
