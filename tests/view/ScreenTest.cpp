// One frame's picture drawn from what it shows, read back from the real OpenGL context
// (view/Screen.h): the screen handed in picks the picture, and the text over it comes from the
// points, the standing and the replay mark handed in, nothing else.
#include "view/Screen.h"

#include "history/Standing.h"
#include "play/BallField.h"
#include "play/World.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"
#include "support/GlWindow.h"
#include "support/ScratchGame.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/PlayField.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The whole window as drawn into the back buffer, row 0 at the bottom.
std::vector<uint8_t> windowPixels() {
    std::vector<uint8_t> rgba(1024 * 768 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// A scratch game with one solid colour per picture and the game's font, its pictures and font
// loaded, and a world started from a known seed with no balls but the player's.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureGlWindow();
        game.writePicture("titlescreen.tga", 0xFF0000FF, 0xFF0000FF);
        game.writePicture("instructions.tga", 0x00FF00FF, 0x00FF00FF);
        game.writePicture("gameover.tga", 0x0000FFFF, 0x0000FFFF);
        game.writePicture("background.tga", 0xFFFF00FF, 0xFFFF00FF);
        ASSERT_TRUE(game.linkFromGame("fonts/Cookies.ttf"));
        game.enter();
        Arena* arena = Arena::instance();
        arena->loadTitlePicture();
        arena->loadOtherPictures();
        arena->setBounds(arenaTop, arenaRight, arenaBottom, arenaLeft);
        Score::instance()->init();
        buildBallSprites();
        startWorld(world, 1234);
        world.ballField.balls.clear();
    }

    // The window after drawing `screen` of the test's world.
    std::vector<uint8_t> drawn(GameState screen, const Standing& standing = {},
                               bool replayMark = false) {
        clearTo(0.5f, 0.5f, 0.5f);
        drawScreen(screen, world, standing, replayMark, false);
        return windowPixels();
    }

    ScratchGame game{"screen"};
    World world;
};

// The screen handed in picks the picture, whatever screen the world is on by now (a frame whose
// step ends the game still draws the field), and every frame leaves the matrix stack as it was.
TEST_F(ScreenTest, TheScreenHandedInPicksThePictureAndTheMatrixStackStays) {
    struct Case {
        GameState screen;
        Pixel shown;
    };
    const Case cases[] = {{TitleScreen, {255, 0, 0, 255}},
                          {Instructions, {0, 255, 0, 255}},
                          {Playing, {255, 255, 0, 255}},
                          {GameOver, {0, 0, 255, 255}}};
    for (const GameState worldOn : {TitleScreen, Playing, GameOver}) {
        world.gameState = worldOn;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "world on " << worldOn << ", screen " << c.screen);
            GLint depthBefore = 0;
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
            clearTo(0.5f, 0.5f, 0.5f);
            drawScreen(c.screen, world, Standing{}, false, false);
            GLint depthAfter = 0;
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
            EXPECT_EQ(depthAfter, depthBefore);
            // Above the bottom strip and the final score, away from the player's ball.
            EXPECT_EQ(readPixel(100, 600), c.shown);
        }
    }
}

// The game-over screen writes the world's points and the standing handed in over its picture;
// the title and the instructions are their pictures alone, whatever the points and standing.
TEST_F(ScreenTest, OnlyTheGameOverScreenWritesThePointsAndTheStanding) {
    const Standing newBest = {true, true, true, 900};
    const Standing unknown = {};

    clearTo(0.5f, 0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Arena::instance()->drawGameOver();
    const std::vector<uint8_t> pictureAlone = windowPixels();

    world.points = 0;
    const std::vector<uint8_t> noPoints = drawn(GameOver, unknown);
    EXPECT_NE(noPoints, pictureAlone) << "no final score over the game-over picture";
    world.points = 1400;
    const std::vector<uint8_t> points = drawn(GameOver, unknown);
    EXPECT_NE(points, noPoints) << "the final score does not show the world's points";
    EXPECT_NE(drawn(GameOver, newBest), points) << "the standing is not drawn";
    EXPECT_EQ(drawn(GameOver, unknown), points) << "the game-over screen is not drawn the same";

    for (const GameState screen : {TitleScreen, Instructions}) {
        SCOPED_TRACE(screen);
        world.points = 0;
        const std::vector<uint8_t> plain = drawn(screen, unknown);
        world.points = 1400;
        EXPECT_EQ(drawn(screen, newBest, true), plain);
    }
}

// In play the running score shows the world's points over the field, and the replay mark shows
// only when it is asked for.
TEST_F(ScreenTest, ThePlayFieldCarriesTheRunningScoreAndTheMarkAskedFor) {
    world.points = 0;
    const std::vector<uint8_t> noPoints = drawn(Playing);
    world.points = 1400;
    const std::vector<uint8_t> played = drawn(Playing);
    EXPECT_NE(played, noPoints) << "the running score does not show the world's points";
    const std::vector<uint8_t> marked = drawn(Playing, Standing{}, true);
    EXPECT_NE(marked, played) << "no replay mark";
    EXPECT_EQ(drawn(Playing, Standing{true, true, true, 900}), played)
        << "the standing shows in play";
}

} // namespace
