#pragma once
#include "replay/Recording.h"
#include "replay/ReplayRun.h"

#include <cstdint>
#include <memory>

// Shows a recorded game in the window at its recorded pace: each play frame runs the recorded
// frames whose time has come on the wall clock, so the world takes exactly the recorded steps
// and the picture keeps up with the time they took. The player's mouse plays no part.
class Playback {
  public:
    bool active = false; // a recorded game is being shown, from start-up to its end

    // Holds the game to show; start-up then begins it in place of the title screen.
    void load(Recording game);
    // Begins the held game: its world as play began, and the play screen. Does nothing when
    // none is held.
    void begin();
    // Runs the recorded frames due by `nowMs` (GLUT's clock); the clock of the game starts at
    // the first call. The frame that ended the recorded game ends this one too.
    void advance(uint32_t nowMs);
    // The recorded frames run so far.
    uint32_t framesRun() const { return run ? run->framesRun() : 0; }

  private:
    Recording game;
    std::unique_ptr<ReplayRun> run;
    bool loaded = false;
    bool clockStarted = false;
    uint32_t startMs = 0;
};

// The one playback of the running game.
extern Playback playback;
