#include "replay/ReplayRun.h"

#include "play/Effects.h"
#include "play/FrameClock.h"
#include "play/GameState.h"
#include "play/MathUtil.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"

#include <string>

void ReplayRun::start() {
    startWorld(game.seed);
    frame = 0;
    nextEvent = 0;
    elapsedMs = 0;
}

void ReplayRun::stepFrame() {
    while (nextEvent < game.events.size() && game.events[nextEvent].beforeFrame <= frame) {
        const InputEvent& e = game.events[nextEvent++];
        applyInput(e.kind, e.button, e.x, e.y);
    }
    const uint32_t stepMs = game.stepsMs[frame];
    // The step as the frame clock gives it for that many milliseconds.
    stepWorld(static_cast<float>(frameStepBetween(0, stepMs).dt));
    elapsedMs += stepMs;
    ++frame;
}

VerifyOutcome verifyAside(const Recording& game) {
    World standing = std::move(world);
    const bool wasPending = seedPending;
    const uint32_t seed = randomSeed;
    const EffectListener listener = setEffectListener(nullptr);
    const VerifyOutcome outcome = verifyRecording(game);
    setEffectListener(listener);
    seedPending = wasPending;
    randomSeed = seed;
    world = std::move(standing);
    return outcome;
}

VerifyOutcome verifyRecording(const Recording& game) {
    VerifyOutcome outcome;
    ReplayRun run(game);
    run.start();
    while (!run.done()) {
        if (gameState != Playing) {
            outcome.frame = run.framesRun();
            outcome.what = "the game ended at frame " + std::to_string(outcome.frame) +
                           ", the recording goes on to frame " + std::to_string(game.frameCount());
            return outcome;
        }
        run.stepFrame();
        const uint32_t done = run.framesRun();
        if (done % framesPerStateCheck == 0 &&
            worldStateHash() != game.stateHashes[done / framesPerStateCheck - 1]) {
            outcome.frame = done;
            outcome.what = "state differs";
            return outcome;
        }
    }
    outcome.frame = game.frameCount();
    if (gameState != GameOver) {
        outcome.what = "the game did not end";
    } else if (world.points != game.finalScore) {
        outcome.what = "score " + std::to_string(world.points) + ", recorded " +
                       std::to_string(game.finalScore);
    } else if (worldStateHash() != game.finalHash) {
        outcome.what = "state differs";
    } else {
        outcome.matches = true;
    }
    return outcome;
}
