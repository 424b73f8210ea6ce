// Each test case starts from what a fresh process has (tests/support/TestMain.cpp): every object
// the game keeps for the whole process, once changed, is back as made.
#include "app/Game.h"
#include "app/GameKeeper.h"
#include "app/GameWindow.h"
#include "app/HiddenWindow.h"
#include "app/LiveWorld.h"
#include "app/Mouse.h"
#include "app/StartUp.h"
#include "play/WorldState.h"
#include "replay/Recorder.h"
#include "support/FreshGameState.h"
#include "support/GlWindow.h"
#include "view/Camera.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

// Gives each object a value that differs from its fresh one, resets, then reads the values back; a
// value equal to the fresh one would prove nothing. An object newly kept for the whole process
// needs a line in both halves.
TEST(FreshGame, EveryObjectTheGameKeepsForTheProcessIsBackAsMade) {
    ensureGlWindow();
    const uint32_t openedMs = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    // Sets the clock 1,000,000 ms ahead, nearly 17 minutes, so a clock the reset missed stands out
    // from one restarted at the present time.
    Game::instance()->clock.restart(openedMs + 1000000);
    GameKeeper* keeper = GameKeeper::instance();
    keeper->done = true;
    keeper->pending = true;
    keeper->standing = Standing{true, true, true, 42};
    gameWindow.placed = {7, 8, 640, 480};
    gameWindow.fullscreenAsked = true;
    gameWindow.leavingFullscreen = true;
    StartUp::instance()->finished = true;
    HiddenWindow::instance()->hidden = true;
    Mouse::instance()->pointerMoved = true;
    liveWorld().pointer = {-20, 60};
    liveWorld().points = 1234;
    liveWorld().gameState = GameOver;
    recorder.recording = true;
    Camera::instance()->clearOnNextFrame();

    resetGameState();

    // Time passes during the test, so a range is checked: with openedMs at 500, the clock must lie
    // from 500 to 1000499.
    const uint32_t clockMs = Game::instance()->clock.lastMs;
    EXPECT_GE(clockMs, openedMs) << "the game's clock starts again from GLUT's time";
    EXPECT_LT(clockMs, openedMs + 1000000);
    EXPECT_FALSE(keeper->done);
    EXPECT_FALSE(keeper->pending);
    EXPECT_FALSE(keeper->standing.known);
    EXPECT_EQ(keeper->standing.best, 0);
    // The starting rectangle is written out here, so a change of the window's default place or
    // size must be made here as well.
    EXPECT_EQ(gameWindow.placed, (PixelRect{100, 100, 1024, 768}));
    EXPECT_FALSE(gameWindow.fullscreenAsked);
    EXPECT_FALSE(gameWindow.leavingFullscreen);
    EXPECT_FALSE(StartUp::instance()->finished);
    EXPECT_FALSE(HiddenWindow::instance()->hidden);
    EXPECT_FALSE(Mouse::instance()->pointerMoved);
    // Compared with a newly made World, so these checks follow its defaults if they change.
    EXPECT_EQ(liveWorld().pointer.worldX, World().pointer.worldX);
    EXPECT_EQ(liveWorld().pointer.worldY, World().pointer.worldY);
    EXPECT_EQ(liveWorld().points, 0);
    EXPECT_EQ(liveWorld().gameState, World().gameState);
    EXPECT_FALSE(recorder.recording);
    EXPECT_FALSE(Camera::instance()->clearPending);
}

} // namespace
