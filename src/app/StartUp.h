#pragma once

// The game's start-up, in named steps: what the first frame needs, then the rest right after it.
class StartUp {
  public:
    bool finished = false; // the rest of start-up has run

    // Creates the StartUp on first call.
    static StartUp* instance();

    // Told the name of each step as the step ends; the start-up probe times the steps with it.
    using StepDone = void (*)(const char* step);

    // What the first frame needs, in three steps: "title_picture" (the OpenGL state and the
    // title picture), "font" (the font) and "ball_field" (the ball
    // sprites and the live world, then the title screen). Runs once, with the window open and
    // before the main loop.
    void forFirstFrame(StepDone stepDone = nullptr);

    // The rest of start-up, once, in three steps: "other_pictures" (the other three pictures),
    // "sound_device" (the sound device and the effects) and "music" (the music started). Runs
    // right after the first frame, so the title shows without waiting for them, and before any
    // mouse input is handled, so the music plays by the time a player can press and every
    // screen a press leads to has its picture. Later calls do nothing.
    void finish(StepDone stepDone = nullptr);

  private:
    StartUp() = default;
};
