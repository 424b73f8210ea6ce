#include "view/Camera.h"
#include "support/GlWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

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

TEST(CameraTest, ReshapeToAnotherSizeAsksForTheLockedSizeAndChangesNothingElse) {
    ensureGlWindow();
    Camera* camera = Camera::instance();
    GLdouble projectionBefore[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projectionBefore);
    GLint viewportBefore[4];
    glGetIntegerv(GL_VIEWPORT, viewportBefore);

    // A reshape with another size leaves the camera's size, viewport and projection alone.
    camera->reshape(800, 600);
    EXPECT_EQ(camera->getWidth(), 1024);
    EXPECT_EQ(camera->getHeight(), 768);
    GLdouble projectionAfter[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projectionAfter);
    GLint viewportAfter[4];
    glGetIntegerv(GL_VIEWPORT, viewportAfter);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(projectionAfter[i], projectionBefore[i]);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(viewportAfter[i], viewportBefore[i]);
    }
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // Through the real window: resized to another size, the camera's request brings it back
    // to 1024 x 768. (GLUT does not call reshape for a hidden window, so the test passes the new
    // size on as GLUT's reshape callback would.)
    glutReshapeWindow(640, 480);
    for (int i = 0; i < 500 && glutGet(GLUT_WINDOW_WIDTH) != 640; ++i) {
        pumpGlutEvents(1);
    }
    ASSERT_EQ(glutGet(GLUT_WINDOW_WIDTH), 640);
    camera->reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    for (int i = 0; i < 500 && glutGet(GLUT_WINDOW_WIDTH) != 1024; ++i) {
        pumpGlutEvents(1);
    }
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 768);
}

} // namespace
