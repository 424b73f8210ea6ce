#pragma once
#include "play/WorldState.h"
#include "replay/Recording.h"
#include "replay/ReplayFile.h"

#include <string>

// Runs a recorded game again in a world of its own, frame by frame, through the code the game
// itself runs: the events go to the rules' one way in for input (play/Input.h), each step to the
// frame function (replay/PlayFrame.h). No OpenGL. The records are read from the checked replay's
// bytes as the frames come, so a re-run holds no more than the file.
class ReplayRun {
  public:
    // `recorded` must be ok and outlive the run.
    explicit ReplayRun(const CheckedReplay& recorded);

    // The world as the recorded game began play: seeded, balls placed, the play screen. Its
    // effects go to `effects` (none unless told).
    void start(EffectListener effects = nullptr);
    // Applies the events that came before the next frame, then steps the world by its step.
    void stepFrame();
    bool done() const { return frame >= game.frames; }
    uint32_t framesRun() const { return frame; }
    // The recorded milliseconds from the start of play to the end of the next frame.
    uint64_t nextFrameEndsAtMs() const;
    // The state check recorded after the frame just run; false when none was.
    bool recordedCheck(uint64_t& hash) const;

    // The run's own world.
    World world;

  private:
    const CheckedReplay& game;
    ReplayCursor cursor;
    uint32_t frame = 0;
    uint32_t runLeft = 0; // frames of runStep still to come from the last record read
    uint8_t runStep = 0;
    uint64_t elapsedMs = 0;
    bool checked = false; // a state check follows the frame just run
    uint64_t check = 0;
};

// What re-running a recording found.
struct VerifyOutcome {
    bool matches = false;
    uint32_t frame = 0; // 1-based: the first frame whose state was found to differ
    std::string what;   // how it differed
};

// Re-runs the whole game in a world of its own, with no sound, and compares each state check,
// the end of the game at its last frame, the final state and the final score. Any other world,
// the game's own among them, is left as it stands. A replay that is not ok is not re-run: its
// problem is the outcome.
VerifyOutcome verifyReplay(const CheckedReplay& game);

// verifyReplay on a recording, as it would be written and read.
VerifyOutcome verifyRecording(const Recording& game);
