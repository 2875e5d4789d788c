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
// file: lines after an empty line are never read as patterns, but every change keeps them,
// byte for byte, after the lines it rewrites. A line is kept exactly as typed; comparisons trim
// blanks and ignore case. Every change replaces the whole file atomically, and a file that
// exists but cannot be read (also anything but a regular file, which is never opened for
// reading) is never rewritten.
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

    // The lines as stored; nothing when the file is missing or cannot be read, and in the
    // second case *error, when given, says why.
    std::optional<QStringList> readLines(QString* error = nullptr) const;
    // The same lines trimmed: the patterns of a search or a sweep.
    std::optional<QStringList> readPatterns() const;

    // Each change sets *error, when given, to the reason when it answers Unreadable or
    // WriteFailed.
    //
    // Puts pattern, as typed and without a line end, after the lines read (each now ended by
    // CR LF), unless one of them is the same pattern.
    Outcome add(const QString& pattern, QString* error = nullptr) const;
    // Replaces the line oldPattern (the first line that is exactly that text, else the first that
    // is the same pattern) by newPattern, unless newPattern is already a line; every line then
    // ends with CR LF. Other lines are never touched, also where they contain oldPattern.
    Outcome modify(const QString& newPattern, const QString& oldPattern,
                   QString* error = nullptr) const;
    // Drops every line that is the same pattern as one of the comma-separated parts of
    // selection; every kept line ends with CR LF.
    Outcome remove(const QString& selection, QString* error = nullptr) const;

    // The lines of a file's bytes up to the first empty line; *rest, when given, gets the bytes
    // from that empty line on (empty when there is none).
    static QStringList linesOf(const QByteArray& bytes, QByteArray* rest = nullptr);
    // Whether two texts name the same pattern: equal once trimmed, without regard to case.
    static bool isSamePattern(const QString& a, const QString& b);

  private:
    // The lines read and the bytes after them, from the first empty line on.
    struct Content {
        QStringList lines;
        QByteArray rest;
    };
    enum class State { Read, Missing, Unreadable };
    State read(Content& content, QString* error) const;
    // Writes lines, the rest of the file after them, and on an Add the new pattern between.
    Outcome write(const QStringList& lines, const QByteArray& rest, QString* error,
                  const std::optional<QString>& added = std::nullopt) const;

    QString m_path;
};
