#pragma once
#include <cstdint>

// Owns the frame clock and runs one frame per display callback: the picture screens draw one
// full-window picture, the play screen steps the world and draws it.
class Game {
  public:
    uint32_t lastMs;     // GLUT elapsed time at the previous frame (at creation before the first)
    uint32_t nowMs;      // GLUT elapsed time read by the current frame
    double dt;           // the current frame's step in seconds, never above maxFrameStep
    uint32_t stepMs = 0; // the same step in whole milliseconds, 0..maxFrameStepMs
    bool startFinished = false; // finishStart has run
    bool windowHidden = false;  // the window is iconified or unmapped: the game waits

    // Creates the Game on first call, which starts the frame clock.
    static Game* instance();

    // What the first frame needs: OpenGL state, the title picture, font, world, then the title
    // screen. Runs once, with the window open and before the main loop.
    void start();

    // The rest of start-up, once: builds the other three pictures, opens the sound device and
    // starts the music. Runs right after the first frame, so the title shows without waiting
    // for them, and before any mouse input is handled, so the music plays by the time a player
    // can press and every screen a press leads to has its picture. Later calls do nothing.
    void finishStart();

    // Reads the clock and sets dt; a capped step also clears the window.
    void measureFrame();

    // Steps the world by dt: balls first, then ropes.
    void update();

    // One whole frame: measure, then update and draw what the current screen shows.
    void display();

    // The window was iconified or unmapped. The game waits: no idle turns and so no frames (the
    // main loop then sleeps until the next event), and the sound holds.
    void hideWindow();
    // The window shows again at GLUT time shownMs: the sound goes on, the frames start again, and
    // the clock restarts from shownMs, so the world takes no step for the time it was hidden and
    // play resumes where it stood. Nothing when the window was not hidden.
    void showWindow(uint32_t shownMs);

  private:
    Game();
    void drawPlayingField();
};
