#include "replay/Playback.h"

#include "play/GameState.h"

Playback playback;

void Playback::load(CheckedReplay recorded) {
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
