#pragma once

#include <QString>

#include "desktop/Clipboard.h"

class ClipboardManagers;

// The clipboard as the user thinks of it: what the desktop holds now, and the histories the
// clipboard managers keep of what was copied before. Clearing empties the system clipboard
// first, so that no manager records its content again, then the histories.
class ClipboardWithHistories final : public Clipboard {
  public:
    ClipboardWithHistories(Clipboard& system, ClipboardManagers& managers);
    void clear() override;

    // What the last clear could not empty; empty when everything was emptied.
    const QString& lastError() const { return m_lastError; }

  private:
    Clipboard& m_system;
    ClipboardManagers& m_managers;
    QString m_lastError;
};
