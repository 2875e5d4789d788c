#pragma once

#include <QString>

#include "desktop/Clipboard.h"

class ClipboardManagers;

// The clipboard as the user thinks of it: what the desktop holds now, and the histories the
// clipboard managers keep of what was copied before. Clearing empties the system clipboard
// first, so that no manager records its content again, then the histories (also when the
// desktop kept its clipboard: what was copied before is gone all the same).
class ClipboardWithHistories final : public Clipboard {
  public:
    ClipboardWithHistories(Clipboard& system, ClipboardManagers& managers);
    // False with *whyNot when the desktop's own clipboard was not emptied.
    bool clear(QString* whyNot) override;

    // What the last clear could not empty of the histories; empty when all were emptied.
    const QString& lastError() const { return m_lastError; }

  private:
    Clipboard& m_system;
    ClipboardManagers& m_managers;
    QString m_lastError;
};
