#pragma once
#include "history/Standing.h"

#include <cstdint>

// The only text the game draws: the player's points as the running score in the bottom strip
// and the final score on the game-over screen, the standing under it, and the mark of a
// recorded game being shown. It owns the font's start-up too. It holds no points of its own:
// the score lives in the world (World::points), and each call draws the points it is handed.
class Score {
  public:
    // Creates the Score on first call.
    static Score* instance();

    // Loads the game's font, "./fonts/Cookies.ttf" at 36 points, once, with a GL context
    // current. Throws FontError when the font cannot be loaded.
    void init();

    // Draws "Score: <points>" in white in the bottom strip; expects the camera's view as the
    // modelview matrix.
    void drawHud(int32_t points);

    // Draws "Replay" small in the bottom strip, between the ink meter and the running score,
    // in the standing's pale lilac: the mark of a recorded game being shown. Expects the
    // camera's view as the modelview matrix and leaves the colour opaque white.
    void drawReplayMark();

    // Draws "Your Score: <points>" large over the game-over picture.
    void drawFinalScore(int32_t points);

    // Draws the standing under the final score: "New best!" in gold, or "Best: <best>" in a
    // pale lilac; nothing when it is unknown or there is no earlier best to show. Leaves the
    // colour opaque white.
    void drawStanding(const Standing& standing);
};
