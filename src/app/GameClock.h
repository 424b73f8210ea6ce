#pragma once
#include "play/FrameClock.h"

#include <cstdint>

// The game's frame clock: each frame's reading of GLUT's millisecond clock turned into that
// frame's step. It stops while the window is hidden: shown again, it restarts from that moment,
// so the world takes no step for the time no one could see it.
class GameClock {
  public:
    explicit GameClock(uint32_t startMs) : lastMs(startMs) {}

    uint32_t lastMs;    // the reading the next step is measured from
    uint32_t nowMs = 0; // the latest reading

    // The step from the last reading to `readingMs`, which becomes the last.
    FrameStep tick(uint32_t readingMs);
    // The next step is measured from `readingMs`.
    void restart(uint32_t readingMs) { lastMs = readingMs; }
};
