#pragma once

#include <QString>

// Where long work of any part of the program reports to the window: the one-line clean-status
// text (each message replaces the whole text) and the deleted-files counter.
class StatusReport {
  public:
    virtual ~StatusReport() = default;
    virtual void showCleanStatus(const QString& text) = 0;
    virtual void countDeletedFile() = 0;
};
