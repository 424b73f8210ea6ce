/*
 * Gathers one game in memory: begin empties the recording and opens it, input and frameStepped
 * append to it, and the frame that reaches GameOver closes it, after which both ignore their calls
 * until the next begin.
 */
#include "replay/Recorder.h"

#include "files/FreshStart.h"
#include "play/FrameClock.h"
#include "play/WorldState.h"

Recorder recorder;

namespace {
const FreshStart freshRecorder([] { recorder = Recorder(); });
}

void Recorder::begin(uint32_t seed, bool pointerMoved, int lastX, int lastY) {
    clear();
    // Set before the opening motion below, which input would otherwise drop.
    recording = true;
    game.seed = seed;
    if (pointerMoved) {
        input(InputKind::Motion, 0, lastX, lastY);
    }
}

void Recorder::input(InputKind kind, int button, int x, int y) {
    if (!recording) {
        return;
    }
    InputEvent e;
    e.beforeFrame = game.frameCount();
    e.kind = kind;
    e.button = static_cast<uint8_t>(kind == InputKind::Motion ? 0 : button);
    const StagePixel at = clampToStage(x, y);
    e.x = static_cast<uint16_t>(at.x);
    e.y = static_cast<uint16_t>(at.y);
    game.events.push_back(e);
}

void Recorder::frameStepped(const World& world, uint32_t stepMs) {
    if (!recording) {
        return;
    }
    game.stepsMs.push_back(static_cast<uint8_t>(capFrameStep(stepMs)));
    // The step is already counted here, so the first hash follows frame 60, not frame 0.
    if (game.frameCount() % framesPerStateCheck == 0) {
        game.stateHashes.push_back(worldStateHash(world));
    }
    // A game ending on frame 120 keeps that state twice, as its second check and as finalHash.
    if (world.gameState == GameOver) {
        game.finalHash = worldStateHash(world);
        game.points = world.points;
        recording = false;
        finished = true;
    }
}

void Recorder::clear() {
    recording = false;
    finished = false;
    game = Recording();
}
