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
    bool windowHidden = false;  // no one can see the window (WindowVisibility)

    // Creates the Game on first call, which starts the frame clock.
    static Game* instance();

    // Told the name of each step of start-up as the step ends; the start-up probe times the
    // steps with it.
    using StepDone = void (*)(const char* step);

    // What the first frame needs, in three steps: "title_picture" (the OpenGL state and the
    // title picture), "font" (the arena's bounds and the font) and "ball_field" (the world,
    // then the title screen). Runs once, with the window open and before the main loop.
    void start(StepDone stepDone = nullptr);

    // The rest of start-up, once, in three steps: "other_pictures" (the other three pictures),
    // "sound_device" (the sound device and the effects) and "music" (the music started). Runs
    // right after the first frame, so the title shows without waiting for them, and before any
    // mouse input is handled, so the music plays by the time a player can press and every
    // screen a press leads to has its picture. Later calls do nothing.
    void finishStart(StepDone stepDone = nullptr);

    // Reads the clock and sets dt; a capped step also clears the window.
    void measureFrame();

    // Steps the world by dt: balls first, then ropes.
    void update();

    // One whole frame: measure, then update and draw what the current screen shows. With
    // stepWorld false a play frame draws the world as it stands, without measuring or stepping
    // (the window was exposed or resized between two paced frames).
    void display(bool stepWorld = true);

    // No one can see the window (WindowVisibility). The game waits: no frames come (FrameLoop),
    // and the sound holds.
    void hideWindow();
    // The window shows again at GLUT time shownMs: the sound goes on and the clock restarts
    // from shownMs, so the world takes no step for the time it was hidden and play resumes
    // where it stood. Nothing when the window was not hidden.
    void showWindow(uint32_t shownMs);

    // The next frame's step is measured from GLUT time fromMs.
    void restartClock(uint32_t fromMs);

    // Draws the play field as the world stands, in the fixed stacking order; a recorded game
    // being shown carries its mark in the bottom strip.
    void drawPlayingField();

  private:
    Game();
};
