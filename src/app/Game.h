#pragma once
#include <cstdint>

// Owns the frame clock and runs one frame per display callback: the picture screens draw one
// full-window picture, the play screen steps the world and draws it.
class Game {
  public:
    uint32_t lastMs; // GLUT elapsed time at the previous frame (at creation before the first)
    uint32_t nowMs;  // GLUT elapsed time read by the current frame
    double dt;       // the current frame's step in seconds, never above maxFrameStep

    // Creates the Game on first call, which starts the frame clock.
    static Game* instance();

    // The start-up sequence: OpenGL state, pictures, font, world, sound, then the title. Runs
    // once, with the window open and before the main loop.
    void start();

    // Reads the clock and sets dt; a capped step also clears the window.
    void measureFrame();

    // Steps the world by dt: balls first, then ropes.
    void update();

    // One whole frame: measure, then update and draw what the current screen shows.
    void display();

  private:
    Game();
    void drawPlayingField();
};
