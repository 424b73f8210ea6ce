#include "app/Mouse.h"
#include "app/GameState.h"
#include "support/GlWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

TEST(MouseTest, MapsWindowPixelsToWorldPointsClampedToTheWindow) {
    struct Case {
        const char* name;
        int px, py;
        float x, y;
    };
    const Case cases[] = {
        {"top-left", 0, 0, -50, 75},
        {"centre", 512, 384, 0, 37.5f},
        {"bottom-right", 1024, 768, 50, 0},
        {"last pixel", 1023, 767, 49.902344f, 0.097656f},
        {"left of and above the window", -300, -20, -50, 75},
        {"right of and below the window", 5000, 900, 50, 0},
        {"row 691 is just above the bottom strip", 512, 691, 0, 7.51953f},
    };
    Mouse* mouse = Mouse::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse->onPassiveMotion(c.px, c.py);
        EXPECT_NEAR(mouse->worldX, c.x, 1e-4);
        EXPECT_NEAR(mouse->worldY, c.y, 0.05);
    }
    mouse->onMotion(256, 192);
    EXPECT_FLOAT_EQ(mouse->worldX, -25);
    EXPECT_FLOAT_EQ(mouse->worldY, 56.25f);
}

TEST(MouseTest, PressesMoveThroughTheScreensOneAtATime) {
    ensureGlWindow();
    Mouse* mouse = Mouse::instance();
    gameState = TitleScreen;
    mouse->onButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_EQ(gameState, Instructions);
    mouse->onButton(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
    EXPECT_EQ(gameState, Instructions); // releases never change the screen

    // The press that starts play also clears the window.
    clearTo(1, 0, 0);
    glClearColor(1, 1, 1, 1);
    mouse->onButton(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_EQ(gameState, Playing);
    EXPECT_EQ(readPixel(100, 100), white);

    gameState = GameOver;
    for (int button : {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON}) {
        mouse->onButton(button, GLUT_DOWN, 10, 10);
        mouse->onButton(button, GLUT_UP, 10, 10);
        EXPECT_EQ(gameState, GameOver);
    }
}

// freeglut passes wheel notches and extra side buttons to the mouse callback as buttons 3 and
// up, each as a press and a release. They are not the game's buttons.
TEST(MouseTest, WheelNotchesAndSideButtonsLeaveEveryScreenAsItIs) {
    ensureGlWindow();
    Mouse* mouse = Mouse::instance();
    for (GameState screen : {TitleScreen, Instructions, GameOver}) {
        for (int button = 3; button <= 8; ++button) {
            gameState = screen;
            mouse->onButton(button, GLUT_DOWN, 10, 10);
            EXPECT_EQ(gameState, screen) << "button " << button << " pressed";
            mouse->onButton(button, GLUT_UP, 10, 10);
            EXPECT_EQ(gameState, screen) << "button " << button << " released";
        }
    }
}

} // namespace
