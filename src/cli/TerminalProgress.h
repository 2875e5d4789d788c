#pragma once

#include <QString>
#include <cstdint>

#include "platform/StatusReport.h"

// The progress of a command on standard error: a bar with counts, redrawn in place at most ten
// times a second, and only when standard error is a terminal (a script reading it gets nothing
// but the messages). It also takes the status lines and the deleted-files count of the
// cleaners and shredders.
class TerminalProgress : public StatusReport {
  public:
    TerminalProgress();
    ~TerminalProgress() override;

    // Steps of known number (categories, files); a total of 0 draws counts without a bar.
    void setTotal(int total) { m_total = total; }
    void setDone(int done);
    void setLabel(const QString& label);
    // Something counted as it goes (files looked at, say), shown after the deleted files.
    void setSeen(qint64 seen, const QString& what);
    qint64 deletedFiles() const { return m_deleted; }

    // StatusReport
    void showCleanStatus(const QString& text) override;
    void countDeletedFile() override;

    // Clears the bar so that a message can be written; it comes back on the next change.
    void clear();

  private:
    void maybeDraw();
    void draw();

    bool m_onTerminal;
    bool m_drawn = false;
    int m_total = 0;
    int m_done = 0;
    qint64 m_deleted = 0;
    qint64 m_seen = 0;
    QString m_seenWhat;
    QString m_label;
    QString m_status;
    std::int64_t m_lastDrawMs = 0;
};
