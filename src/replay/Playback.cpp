#include "replay/Playback.h"

#include "app/GameKeeper.h"
#include "app/GameState.h"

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
    clockMs = 0;
    // A game shown again is not a new game: the table keeps nothing of it.
    GameKeeper::instance()->done = true;
}

void Playback::advance(uint32_t stepMs) {
    if (!active) {
        return;
    }
    clockMs += stepMs;
    while (!run->done() && gameState == Playing && run->nextFrameEndsAtMs() <= clockMs) {
        run->stepFrame();
    }
    // A recording that ends without the crash still ends the show at its last frame.
    if (run->done() && gameState == Playing) {
        gameState = GameOver;
    }
}
