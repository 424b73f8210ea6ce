#include "app/Game.h"
#include "app/GameState.h"
#include "support/GlWindow.h"
#include "support/ScratchGame.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(GameTest, StartUpShowsTheTitleAndEveryFrameKeepsTheMatrixStack) {
    ensureGlWindow();
    ScratchGame game("frames");
    game.writePicture("titlescreen.tga", 0xFF0000FF, 0xFF0000FF);
    game.writePicture("instructions.tga", 0x00FF00FF, 0x00FF00FF);
    game.writePicture("gameover.tga", 0x0000FFFF, 0x0000FFFF);
    game.writePicture("background.tga", 0xFFFF00FF, 0xFFFF00FF);
    ASSERT_EQ(
        symlink(ZORVANE_GAME_DIR "/fonts/Cookies.ttf", (game.root + "/fonts/Cookies.ttf").c_str()),
        0);
    game.enter();

    gameState = Instructions;
    Game::instance()->start();
    EXPECT_EQ(gameState, TitleScreen);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    struct Case {
        GameState state;
        Pixel centre;
    };
    const Case cases[] = {{TitleScreen, {255, 0, 0, 255}},
                          {Instructions, {0, 255, 0, 255}},
                          {Playing, {255, 255, 0, 255}},
                          {GameOver, {0, 0, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        gameState = c.state;
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        Game::instance()->display();
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore);
        EXPECT_EQ(readPixel(512, 384), c.centre);
    }
}

TEST(GameTest, FrameStepComesFromTheClockAndIsCapped) {
    ensureGlWindow();
    Game* game = Game::instance();
    // A stall longer than the cap: the step is capped and the window cleared.
    game->lastMs = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME)) - 5000;
    clearTo(1, 0, 0);
    glClearColor(1, 1, 1, 1);
    game->measureFrame();
    EXPECT_DOUBLE_EQ(game->dt, 0.12);
    EXPECT_EQ(game->lastMs, game->nowMs);
    EXPECT_EQ(readPixel(5, 5), white);

    // The next step is the time since, however loaded the machine is.
    const uint32_t previousMs = game->lastMs;
    game->measureFrame();
    const double elapsed = static_cast<double>(game->nowMs - previousMs) * 0.001;
    EXPECT_DOUBLE_EQ(game->dt, elapsed > 0.12 ? 0.12 : elapsed);
}

} // namespace
