#pragma once
#include <cstdint>

// The player's points.
class Score {
  public:
    int32_t points = 0;

    static Score* instance();

    // Adds n points, unchecked. Called by the ball field when a bonus reaches the player.
    void add(int32_t n) { points += n; }
};
