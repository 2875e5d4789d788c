#pragma once

#include <QElapsedTimer>

#include "shredding/DriveWalker.h"

// Counts the matches of a walk and looks at a clock at every yield point, as the window's
// listener does before deciding whether to process events.
class WalkCounter : public DriveWalkListener {
  public:
    WalkCounter() { m_clock.start(); }
    void yieldPoint(const WalkPosition&) override {
        if (m_clock.elapsed() >= 10) {
            ++pumps;
            m_clock.restart();
        }
    }
    void fileMatched(const MatchedFile&) override { ++matches; }

    int matches = 0;
    int pumps = 0;

  private:
    QElapsedTimer m_clock;
};
