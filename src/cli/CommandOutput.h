#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "cli/CliRequest.h"

class TerminalProgress;

// Where a command's results go: text lines on standard output, or, with --json, one JSON
// document there at the end. What could not be done is collected as it happens and listed at
// the end (on standard error as text, under "problems" in the JSON); it makes the exit status 1.
class CommandOutput {
  public:
    CommandOutput(bool json, TerminalProgress& progress) : m_json(json), m_progress(progress) {}

    bool isJson() const { return m_json; }
    // A line of the text output; nothing with --json.
    void line(const QString& text);
    void problem(const QString& text) { m_problems << text; }
    const QStringList& problems() const { return m_problems; }

    // Writes the summary line (as "summary" in the JSON), the problems and, with --json, the
    // document; answers the exit status.
    ExitStatus finish(QJsonObject document, const QString& summary);

    // "1.5 MiB" and the like.
    static QString size(qint64 bytes);

  private:
    bool m_json;
    TerminalProgress& m_progress;
    QStringList m_problems;
};
