#include "app/GameWindow.h"

#include "support/GlWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

// Lets GLUT run until the test's window has the size given, or a while has passed.
void waitForSize(int width, int height) {
    for (int i = 0;
         i < 500 && (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height);
         ++i) {
        pumpGlutEvents(1);
    }
}

// Resizes the test's window for real and waits until the X server has done it.
void resizeTo(int width, int height) {
    glutReshapeWindow(width, height);
    waitForSize(width, height);
}

// The window manager-less X server of the tests: no _NET_WM_STATE, so only the size counts.
// (GLUT does not call reshape for a hidden window, so the test passes the size on as GLUT's
// reshape callback would.)
TEST(GameWindowTest, AnotherSizeIsAskedBackUnlessFullscreenFilledTheScreen) {
    ensureGlWindow();
    gameWindow.placed = {100, 100, 1024, 768};
    resizeTo(640, 480);
    ASSERT_EQ(glutGet(GLUT_WINDOW_WIDTH), 640);
    keepWindowSize(640, 480);
    waitForSize(1024, 768);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 768);

    // --fullscreen on a desktop without a window manager: the window takes the whole screen
    // and keeps it.
    gameWindow.fullscreenAsked = true;
    const int screenW = glutGet(GLUT_SCREEN_WIDTH);
    const int screenH = glutGet(GLUT_SCREEN_HEIGHT);
    resizeTo(screenW, screenH);
    keepWindowSize(screenW, screenH);
    pumpGlutEvents(50);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), screenW);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), screenH);
    gameWindow.fullscreenAsked = false;
    resizeTo(1024, 768);
}

} // namespace
