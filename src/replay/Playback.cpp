/*
 * Shows a loaded recording against a clock: begin starts a new run of it, and advance steps that
 * run until it has caught up.
 */
#include "replay/Playback.h"

#include "files/FreshStart.h"

Playback playback;

namespace {
const FreshStart freshPlayback([] { playback = Playback(); });
}

void Playback::load(CheckedReplay recorded) {
    game = std::move(recorded);
    loaded = true;
}

void Playback::begin(EffectListener effects) {
    if (!loaded) {
        return;
    }
    run.reset(new ReplayRun(game));
    run->start(effects);
    active = true;
    clockMs = 0;
}

void Playback::advance(uint32_t stepMs) {
    if (!active) {
        return;
    }
    clockMs += stepMs;
    GameState& state = run->world.gameState;
    // One call may step several frames or none: with frames ending at 16 and 33, a clock of 20
    // plays only the first.
    while (!run->done() && state == Playing && run->nextFrameEndsAtMs() <= clockMs) {
        run->stepFrame();
    }
    // A recording that ends without the crash still ends the show at its last frame.
    if (run->done() && state == Playing) {
        state = GameOver;
    }
}
