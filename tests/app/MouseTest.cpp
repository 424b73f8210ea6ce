#include "app/Mouse.h"
#include "app/LiveWorld.h"
#include "play/GameState.h"
#include "play/WorldState.h"
#include "support/GlWindow.h"
#include "view/Camera.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

// The game's mouse hands the stage pixel to the rules, which map it.
TEST(MouseTest, AMovementReachesTheWorldAsItsPoint) {
    Mouse::instance()->onMotion(256, 192);
    EXPECT_FLOAT_EQ(liveWorld().pointer.worldX, -25);
    EXPECT_FLOAT_EQ(liveWorld().pointer.worldY, 56.25f);
}

TEST(MouseTest, ThePressThatStartsPlayAsksForAClearedStageAndOnlyOnce) {
    ensureGlWindow();
    Mouse* mouse = Mouse::instance();
    liveWorld().gameState = TitleScreen;
    mouse->onButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_EQ(liveWorld().gameState, Instructions);
    mouse->onButton(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
    EXPECT_EQ(liveWorld().gameState, Instructions); // releases never change the screen

    // The press that starts play also has the first play frame start from a cleared stage.
    clearTo(1, 0, 0);
    glClearColor(1, 1, 1, 1);
    mouse->onButton(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_EQ(liveWorld().gameState, Playing);
    EXPECT_EQ(readPixel(100, 100), (Pixel{255, 0, 0, 255})) << "the mouse draws nothing";
    Camera::instance()->beginFrame(false);
    EXPECT_EQ(readPixel(100, 100), white);
    // Only that first play frame: the next one draws over what is there.
    clearTo(1, 0, 0);
    glClearColor(1, 1, 1, 1);
    Camera::instance()->beginFrame(false);
    EXPECT_EQ(readPixel(100, 100), (Pixel{255, 0, 0, 255}));

    liveWorld().gameState = GameOver;
    for (int button : {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON}) {
        mouse->onButton(button, GLUT_DOWN, 10, 10);
        mouse->onButton(button, GLUT_UP, 10, 10);
        EXPECT_EQ(liveWorld().gameState, GameOver);
    }
}

// freeglut passes wheel notches and extra side buttons to the mouse callback as buttons 3 and
// up, each as a press and a release. They are not the game's buttons.
TEST(MouseTest, WheelNotchesAndSideButtonsLeaveEveryScreenAsItIs) {
    ensureGlWindow();
    Mouse* mouse = Mouse::instance();
    for (GameState screen : {TitleScreen, Instructions, GameOver}) {
        for (int button = 3; button <= 8; ++button) {
            liveWorld().gameState = screen;
            mouse->onButton(button, GLUT_DOWN, 10, 10);
            EXPECT_EQ(liveWorld().gameState, screen) << "button " << button << " pressed";
            mouse->onButton(button, GLUT_UP, 10, 10);
            EXPECT_EQ(liveWorld().gameState, screen) << "button " << button << " released";
        }
    }
}

} // namespace
