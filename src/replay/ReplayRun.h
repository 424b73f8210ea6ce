#pragma once
#include "replay/Recording.h"

#include <string>

// Runs a recorded game's world again, frame by frame, through the code the game itself runs:
// the events go to the game's Mouse, each step to the world update. No OpenGL.
class ReplayRun {
  public:
    explicit ReplayRun(const Recording& recorded) : game(recorded) {}

    // The world as the recorded game began play: seeded, balls placed, the play screen.
    void start();
    // Applies the events that came before the next frame, then steps the world by its step.
    void stepFrame();
    bool done() const { return frame >= game.frameCount(); }
    uint32_t framesRun() const { return frame; }
    // The recorded milliseconds from the start of play to the end of the next frame.
    uint64_t nextFrameEndsAtMs() const { return elapsedMs + game.stepsMs[frame]; }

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

// Re-runs the whole game and compares each state check, the end of the game at its last frame,
// the final state and the final score.
VerifyOutcome verifyRecording(const Recording& game);

// verifyRecording beside a world in use: the world as it stands, the generator's seed and the
// effects' listener are put back afterwards, and the re-run sounds nothing. The generator's
// place in its sequence is not: the game checks its recording once the game is over, when
// nothing draws from it again.
VerifyOutcome verifyAside(const Recording& game);
