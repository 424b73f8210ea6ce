#pragma once
#include "play/WorldState.h"
#include "replay/Recording.h"

#include <string>

// Runs a recorded game again in a world of its own, frame by frame, through the code the game
// itself runs: the events go to the rules' one way in for input (play/Input.h), each step to the
// world's step. No OpenGL.
class ReplayRun {
  public:
    explicit ReplayRun(const Recording& recorded) : game(recorded) {}

    // The world as the recorded game began play: seeded, balls placed, the play screen. Its
    // effects go to `effects` (none unless told).
    void start(EffectListener effects = nullptr);
    // Applies the events that came before the next frame, then steps the world by its step.
    void stepFrame();
    bool done() const { return frame >= game.frameCount(); }
    uint32_t framesRun() const { return frame; }
    // The recorded milliseconds from the start of play to the end of the next frame.
    uint64_t nextFrameEndsAtMs() const { return elapsedMs + game.stepsMs[frame]; }

    // The run's own world.
    World world;

  private:
    const Recording& game;
    uint32_t frame = 0;
    size_t nextEvent = 0;
    uint64_t elapsedMs = 0;
};

// What re-running a recording found.
struct VerifyOutcome {
    bool matches = false;
    uint32_t frame = 0; // 1-based: the first frame whose state was found to differ
    std::string what;   // how it differed
};

// Re-runs the whole game in a world of its own, with no sound, and compares each state check,
// the end of the game at its last frame, the final state and the final score. Any other world,
// the game's own among them, is left as it stands.
VerifyOutcome verifyRecording(const Recording& game);
