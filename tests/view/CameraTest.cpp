#include "view/Camera.h"
#include "support/GlWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// Fills the world rectangle with red on a white window.
void drawWorldRect(float x0, float y0, float x1, float y1) {
    Camera::instance()->applyView();
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

TEST(CameraTest, WorldRectangleFillsTheWindowExactly) {
    ensureGlWindow();
    struct Case {
        const char* name;
        float x0, y0, x1, y1; // a world square of about one pixel
        int px, py;           // the pixel it must land on
        int awayX, awayY;     // a pixel two away that must stay white
    };
    const float onePixel = 100.0f / 1024; // world units
    const Case cases[] = {
        {"bottom-left (-50, 0)", -50, 0, -50 + onePixel, onePixel, 0, 0, 2, 2},
        {"top-right (50, 75)", 50 - onePixel, 75 - onePixel, 50, 75, 1023, 767, 1021, 765},
        {"centre (0, 37.5)", 0, 37.5f, onePixel, 37.5f + onePixel, 512, 384, 509, 381},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTo(1, 1, 1);
        drawWorldRect(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(readPixel(c.px, c.py), red);
        EXPECT_EQ(readPixel(c.awayX, c.awayY), white);
    }
    EXPECT_DOUBLE_EQ(Camera::instance()->halfHeight(), 37.5);
}

TEST(CameraTest, AnotherWindowSizeShowsTheStageScaledAndCentredBetweenBlackBands) {
    ensureGlWindow();
    Camera* camera = Camera::instance();
    // A 1000 x 600 window (drawn in the lower part of the test's window): the stage is
    // 800 x 600 at x 100, with bands 100 pixels wide at the left and the right.
    glClearColor(1, 1, 1, 1);
    camera->reshape(1000, 600);
    EXPECT_EQ(camera->stage, (PixelRect{100, 0, 800, 600}));
    EXPECT_EQ(camera->getWidth(), 1024); // the mouse still works in stage pixels
    EXPECT_EQ(camera->getHeight(), 768);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 100);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // The game's own clear paints the stage only; the bands stay black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(readPixel(50, 300), black);
    EXPECT_EQ(readPixel(950, 300), black);
    EXPECT_EQ(readPixel(500, 300), white);

    // The world's corners land on the stage's corners.
    const float onePixel = 100.0f / 800;
    drawWorldRect(-50, 0, -50 + onePixel, onePixel);
    EXPECT_EQ(readPixel(100, 0), red);
    EXPECT_EQ(readPixel(99, 0), black);
    drawWorldRect(50 - onePixel, 75 - onePixel, 50, 75);
    EXPECT_EQ(readPixel(899, 599), red);
    EXPECT_EQ(readPixel(900, 599), black);

    // A frame paints the bands again, whatever the back buffer held, and leaves the clear
    // colour and the scissor as they were.
    glDisable(GL_SCISSOR_TEST);
    clearTo(0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    camera->clearBands();
    EXPECT_EQ(readPixel(0, 0), black);
    EXPECT_EQ(readPixel(999, 599), black);
    EXPECT_EQ(readPixel(100, 0), (Pixel{0, 0, 255, 255}));
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(clearColour[2], 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));

    // Back at 1024 x 768 the stage is the window, with no scissor, as before.
    camera->reshape(1024, 768);
    EXPECT_EQ(camera->stage, (PixelRect{0, 0, 1024, 768}));
    EXPECT_TRUE(camera->stageFillsWindow());
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
}

TEST(CameraTest, TheStageFitsAnyWindowWithItsShapeKept) {
    struct Case {
        int w, h;
        PixelRect stage;
    };
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768}},
        {1280, 1024, {0, 32, 1280, 960}},
        {1366, 768, {171, 0, 1024, 768}},
        {960, 720, {0, 0, 960, 720}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {640, 480, {0, 0, 640, 480}},
        {1, 1, {0, 0, 1, 1}},
        {0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(fitStage(c.w, c.h), c.stage);
    }
}

} // namespace
