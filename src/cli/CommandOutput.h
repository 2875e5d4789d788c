#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "cli/CliRequest.h"

class TerminalProgress;

// Where a command's results go: text lines on standard output, or, with --json, one JSON
// document there at the end. What could not be done is collected as it happens and listed at
// the end (on standard error as text, under "problems" in the JSON); it makes the exit status 1.
// A warning is listed the same way (under "warnings") without changing the exit status: the work
// was done, and the user should still know what it could not reach.
class CommandOutput {
  public:
    CommandOutput(bool json, TerminalProgress& progress) : m_json(json), m_progress(progress) {}

    bool isJson() const { return m_json; }
    // A line of the text output; nothing with --json.
    void line(const QString& text);
    void problem(const QString& text) { m_problems << text; }
    const QStringList& problems() const { return m_problems; }
    void warning(const QString& text) { m_warnings << text; }
    const QStringList& warnings() const { return m_warnings; }

    // Writes the summary line (as "summary" in the JSON), the problems and, with --json, the
    // document; answers the exit status.
    ExitStatus finish(QJsonObject document, const QString& summary);

    // With --json, a document whose array `key` is written as it grows, so that nothing is
    // kept per entry: writes the members of head (those sorting before key, as the document
    // lists its members by name) and opens the array; arrayEntry() writes each entry, and
    // finish() closes the array and writes the rest of its document around it. The text is
    // exactly the document's as a whole. Nothing without --json.
    void startArray(const QJsonObject& head, const QString& key);
    void arrayEntry(const QJsonObject& entry);

    // "1.5 MiB" and the like.
    static QString size(qint64 bytes);
    // "1 category", "2 categories".
    static QString counted(qint64 count, const char* one, const char* many);
    // That folders of a walk could not be read, and what was therefore not done to their files
    // ("shredded", "looked at"); a problem to list.
    static QString unreadableFolders(int folders, const char* notDone);

  private:
    bool m_json;
    TerminalProgress& m_progress;
    QStringList m_problems;
    QStringList m_warnings;
    QString m_arrayKey;  // the array being written, empty when none
    qint64 m_arrayEntries = 0;
};
