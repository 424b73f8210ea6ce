#include "replay/ReplayRun.h"

#include "play/Input.h"
#include "play/WorldReset.h"
#include "replay/PlayFrame.h"

#include <string>

void ReplayRun::start(EffectListener effects) {
    world.effects = effects;
    startWorld(world, game.seed);
    frame = 0;
    nextEvent = 0;
    elapsedMs = 0;
}

void ReplayRun::stepFrame() {
    while (nextEvent < game.events.size() && game.events[nextEvent].beforeFrame <= frame) {
        const InputEvent& e = game.events[nextEvent++];
        applyInput(world, e.kind, e.button, e.x, e.y);
    }
    const uint32_t stepMs = game.stepsMs[frame];
    playFrame(world, stepMs);
    elapsedMs += stepMs;
    ++frame;
}

VerifyOutcome verifyRecording(const Recording& game) {
    VerifyOutcome outcome;
    ReplayRun run(game);
    run.start();
    const World& world = run.world;
    while (!run.done()) {
        if (world.gameState != Playing) {
            outcome.frame = run.framesRun();
            outcome.what = "the game ended at frame " + std::to_string(outcome.frame) +
                           ", the recording goes on to frame " + std::to_string(game.frameCount());
            return outcome;
        }
        run.stepFrame();
        const uint32_t done = run.framesRun();
        if (done % framesPerStateCheck == 0 &&
            worldStateHash(world) != game.stateHashes[done / framesPerStateCheck - 1]) {
            outcome.frame = done;
            outcome.what = "state differs";
            return outcome;
        }
    }
    outcome.frame = game.frameCount();
    if (world.gameState != GameOver) {
        outcome.what = "the game did not end";
    } else if (world.points != game.finalScore) {
        outcome.what = "score " + std::to_string(world.points) + ", recorded " +
                       std::to_string(game.finalScore);
    } else if (worldStateHash(world) != game.finalHash) {
        outcome.what = "state differs";
    } else {
        outcome.matches = true;
    }
    return outcome;
}
