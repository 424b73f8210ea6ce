#include "ReplayGames.h"

#include "app/FrameClock.h"
#include "app/GameState.h"
#include "app/Mouse.h"
#include "play/MathUtil.h"
#include "play/WorldReset.h"
#include "replay/Recorder.h"
#include "soak/ScriptedPlayer.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <random>

namespace {
// Twenty minutes of play at the longest: far longer than a resting hand's game lasts.
constexpr double longestGameSeconds = 1200;
} // namespace

void worldAtInstructions(uint32_t seed) {
    startWorld(seed);
    gameState = Instructions;
}

Recording playScriptedGame(uint32_t seed, unsigned handSeed, double defendSeconds) {
    worldAtInstructions(seed);
    Mouse* mouse = Mouse::instance();
    // The pointer last moved outside the window, before play: kept clamped to its edge.
    mouse->onMotion(-40, 2000);
    mouse->onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
    EXPECT_EQ(gameState, Playing);
    EXPECT_TRUE(recorder.recording);
    mouse->onButton(GLUT_LEFT_BUTTON, GLUT_UP, 300, 300);

    ScriptedPlayer hand(handSeed, true);
    std::mt19937 clock(handSeed * 7919u + 1);
    double time = 0;
    while (gameState == Playing && time < longestGameSeconds) {
        if (time < defendSeconds) {
            hand.act(time);
        }
        // Mostly ordinary frames; now and then a frame in the same millisecond or a stall.
        const uint32_t pick = clock() % 100;
        const uint32_t stepMs = pick < 3 ? 0 : pick < 6 ? 120 : 1 + clock() % 120;
        stepWorld(static_cast<float>(frameStepBetween(0, stepMs).dt)); // as Game::update
        recorder.frameStepped(stepMs);
        recorder.keepRoom();
        time += stepMs * 0.001;
    }
    EXPECT_TRUE(recorder.finished) << "seed " << seed << ": no enemy reached the ball";
    Recording game = recorder.game;
    recorder.clear();
    return game;
}
