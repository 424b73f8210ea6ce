#pragma once
#include "app/GameClock.h"
#include "play/Effects.h"

#include <cstdint>

struct World;

// Owns the frame clock and runs one frame per display callback: the picture screens draw one
// full-window picture, the play screen steps the world and draws it.
// The game's effects, sounded by its sound bank: the listener of the live world and of a replay
// shown in the window.
void soundEffect(SoundId id);

class Game {
  public:
    GameClock clock;            // started at creation, before the first frame
    bool startFinished = false; // finishStart has run
    bool windowHidden = false;  // no one can see the window (iconified, unmapped, covered)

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

    // One whole frame: the clock's step, the play frame of the world on show (replay/PlayFrame.h)
    // and the drawing of what its screen shows.
    void display();

    // The window was iconified, unmapped or fully covered. The game waits: no idle turns and so
    // no frames (the main loop then sleeps until the next event), and the sound holds.
    void hideWindow();
    // The window shows again at GLUT time shownMs: the sound goes on, the frames start again, and
    // the clock restarts from shownMs, so the world takes no step for the time it was hidden and
    // play resumes where it stood. Nothing when the window was not hidden.
    void showWindow(uint32_t shownMs);

    // Draws the play field of `world`, then the running score over it; a recorded game being
    // shown carries its mark in the bottom strip.
    void drawPlayingField(const World& world);

  private:
    Game();
};
