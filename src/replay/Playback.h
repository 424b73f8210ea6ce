#pragma once
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

#include <cstdint>
#include <memory>

// Shows a recorded game in the window at its recorded pace: each play frame runs the recorded
// frames whose time has come on the window's own frame clock, so the world takes exactly the
// recorded steps and the picture keeps up with the time they took. That clock is the one the
// game plays by: capped after a stall and stopped while the window is hidden, so the show never
// jumps ahead. A window frame runs at most framesPerMsAtMost recorded frames a millisecond of
// its step and of one longest recorded step, as the reader holds every replay to. The player's
// mouse plays no part.
class Playback {
  public:
    bool active = false; // a recorded game is being shown, from start-up to its end

    // Holds the game to show, a replay that is ok; start-up then begins it in place of the
    // title screen.
    void load(CheckedReplay game);
    // Begins the held game: its world as play began, and the play screen; its effects go to
    // `effects`. Does nothing when none is held.
    void begin(EffectListener effects);
    // Moves the show's clock on by one window frame's step, in milliseconds, and runs the
    // recorded frames due by then. The frame that ended the recorded game ends this one too.
    void advance(uint32_t stepMs);
    // The recorded frames run so far.
    uint32_t framesRun() const { return run ? run->framesRun() : 0; }
    // The world shown; only while active.
    const World& world() const { return run->world; }

  private:
    CheckedReplay game;
    std::unique_ptr<ReplayRun> run;
    bool loaded = false;
    uint64_t clockMs = 0; // the show's time so far
};

// The one playback of the running game.
extern Playback playback;
