#include "replay/ReplayRun.h"

#include "app/FrameClock.h"
#include "app/GameState.h"
#include "app/Mouse.h"
#include "play/WorldReset.h"
#include "text/Score.h"

#include <GL/freeglut.h>
#include <string>

void ReplayRun::start() {
    startWorld(game.seed);
    frame = 0;
    nextEvent = 0;
    elapsedMs = 0;
}

void ReplayRun::stepFrame() {
    Mouse* mouse = Mouse::instance();
    while (nextEvent < game.events.size() && game.events[nextEvent].beforeFrame <= frame) {
        const InputEvent& e = game.events[nextEvent++];
        switch (e.kind) {
        case InputKind::Motion:
            mouse->onMotion(e.x, e.y);
            break;
        case InputKind::Press:
            mouse->onButton(e.button, GLUT_DOWN, e.x, e.y);
            break;
        case InputKind::Release:
            mouse->onButton(e.button, GLUT_UP, e.x, e.y);
            break;
        }
    }
    const uint32_t stepMs = game.stepsMs[frame];
    // The step as the frame clock gives it for that many milliseconds.
    stepWorld(static_cast<float>(frameStepBetween(0, stepMs).dt));
    elapsedMs += stepMs;
    ++frame;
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
    } else if (Score::instance()->points != game.finalScore) {
        outcome.what = "score " + std::to_string(Score::instance()->points) + ", recorded " +
                       std::to_string(game.finalScore);
    } else if (worldStateHash() != game.finalHash) {
        outcome.what = "state differs";
    } else {
        outcome.matches = true;
    }
    return outcome;
}
