#include "replay/Playback.h"

#include "app/GameState.h"
#include "app/ScoreKeeper.h"

Playback playback;

void Playback::load(Recording recorded) {
    game = std::move(recorded);
    loaded = true;
}

void Playback::begin() {
    if (!loaded) {
        return;
    }
    run.reset(new ReplayRun(game));
    run->start();
    active = true;
    clockStarted = false;
    // A game shown again is not a new game: the table keeps nothing of it.
    ScoreKeeper::instance()->recorded = true;
}

void Playback::advance(uint32_t nowMs) {
    if (!active) {
        return;
    }
    if (!clockStarted) {
        clockStarted = true;
        startMs = nowMs;
    }
    const uint64_t elapsed = nowMs - startMs;
    while (!run->done() && gameState == Playing && run->nextFrameEndsAtMs() <= elapsed) {
        run->stepFrame();
    }
    // A recording that ends without the crash still ends the show at its last frame.
    if (run->done() && gameState == Playing) {
        gameState = GameOver;
    }
}
