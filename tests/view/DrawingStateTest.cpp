#include "view/DrawingState.h"
#include "support/GlWindow.h"
#include "view/Camera.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

constexpr Pixel green{0, 255, 0, 255};
constexpr Pixel blue{0, 0, 255, 255};

// A square of the world round the stage's centre (0, 37.5), at depth z (the plane of play is
// z = 0; the camera looks at it from z = 37.5), in the colour given.
void drawSquare(float z, float r, float g, float b) {
    Camera::instance()->applyView();
    glColor4f(r, g, b, 1);
    glBegin(GL_QUADS);
    glVertex3f(-5, 32.5f, z);
    glVertex3f(5, 32.5f, z);
    glVertex3f(5, 42.5f, z);
    glVertex3f(-5, 42.5f, z);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

// The stage clears to white, each drawing in the plane of play lands on top of the one before
// though the depth buffer is not cleared between them, and what lies behind stays hidden.
TEST(DrawingStateTest, LaterDrawingInThePlaneLandsOnTopOfEarlierAndTheStageClearsToWhite) {
    ensureGlWindow();
    clearTo(0, 0, 0);
    setDrawingState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(readPixel(512, 384), white);
    drawSquare(0, 1, 0, 0);
    EXPECT_EQ(readPixel(512, 384), red);
    drawSquare(0, 0, 1, 0);
    EXPECT_EQ(readPixel(512, 384), green) << "the same depth again must land on top";
    drawSquare(-5, 0, 0, 1);
    EXPECT_EQ(readPixel(512, 384), green) << "drawing behind the plane must stay hidden";
    EXPECT_EQ(readPixel(10, 10), white) << "the square covers only the stage's middle";
}

} // namespace
