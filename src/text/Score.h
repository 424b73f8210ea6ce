#pragma once
#include <cstdint>

// The player's points, and the only text the game draws: the running score in the bottom strip
// and the final score on the game-over screen. It owns the font's start-up too.
class Score {
  public:
    int32_t points = 0; // never reset: one game per run

    // Creates the Score with 0 points on first call, which is Game::start calling init.
    static Score* instance();

    // Loads the game's font, "./fonts/Cookies.ttf" at 36 points. Called once by Game::start,
    // after the arena pictures and before the ball field. Throws FontError when the font cannot
    // be loaded, which ends start-up.
    void init();

    // Adds n points, unchecked. Called by the ball field when a bonus reaches the player.
    void add(int32_t n) { points += n; }

    // Draws "Score: <points>" in white in the bottom strip. Called every play frame, after the
    // balls and before the ink meter, with the camera's view as the modelview matrix.
    void drawHud();

    // Draws "Your Score: <points>" large over the game-over picture. Called by the game-over
    // frame after the picture.
    void drawFinalScore();
};
