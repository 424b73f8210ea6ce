#include "app/GameState.h"
#include "app/Mouse.h"
#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrawing.h"
#include "support/GlWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

class MouseRopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureGlWindow(); // the press that starts play clears the window
        ropeList.ropes.clear();
        ballField.placeBalls();
        inkMeter.ink = 0;
        isDrawing = false;
        currentRope.reset();
        rubberLine = RopeSegment();
        gameState = TitleScreen;
        Mouse::instance()->onPassiveMotion(512, 384);
    }
    Mouse& mouse = *Mouse::instance();
};

TEST_F(MouseRopeTest, PressesBeforePlayStartNoRope) {
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 512, 384);
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_UP, 512, 384);
    EXPECT_EQ(gameState, Instructions);
    mouse.onMotion(600, 300);
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 600, 300);
    mouse.onMotion(700, 200);
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_UP, 700, 200);
    EXPECT_EQ(gameState, Playing);
    EXPECT_FALSE(isDrawing);
    EXPECT_EQ(currentRope, nullptr);
    EXPECT_TRUE(ropeList.ropes.empty());
}

TEST_F(MouseRopeTest, LeftDragDrawsARopeFromTheLastPointerPosition) {
    gameState = Playing;
    mouse.onPassiveMotion(512, 384); // world (0, 37.5)
    // The press's own position is not used: rope drawing gets the last moved-to point.
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 900, 100);
    ASSERT_TRUE(isDrawing);
    EXPECT_EQ(rubberLine.getX1(), 0);
    EXPECT_EQ(rubberLine.getY1(), 37.5f);

    mouse.onMotion(614, 384); // about 10 units to the right
    ASSERT_NE(currentRope, nullptr);
    EXPECT_EQ(currentRope->segmentCount(), 1);
    EXPECT_EQ(rubberLine.getX1(), mouse.worldX);

    mouse.onMotion(614, 333);
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_UP, 614, 333);
    EXPECT_FALSE(isDrawing);
    ASSERT_EQ(ropeList.ropes.size(), 1u);
    EXPECT_EQ(ropeList.ropes[0]->segmentCount(), 3); // two points and the release's
    EXPECT_FLOAT_EQ(inkMeter.ink, ropeList.ropes[0]->getLength());
}

TEST_F(MouseRopeTest, OtherButtonsStartNoRopeButTheirReleaseEndsOne) {
    gameState = Playing;
    for (const int button : {GLUT_RIGHT_BUTTON, GLUT_MIDDLE_BUTTON}) {
        mouse.onButton(button, GLUT_DOWN, 512, 384);
        EXPECT_FALSE(isDrawing) << button;
        mouse.onButton(button, GLUT_UP, 512, 384);
    }
    EXPECT_EQ(currentRope, nullptr);

    // A right click while the left button is held ends the rope at the right's release.
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 512, 384);
    mouse.onMotion(614, 384);
    mouse.onButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 614, 384);
    EXPECT_TRUE(isDrawing);
    mouse.onButton(GLUT_RIGHT_BUTTON, GLUT_UP, 614, 384);
    EXPECT_FALSE(isDrawing);
    ASSERT_EQ(ropeList.ropes.size(), 1u);
    const float committed = ropeList.ropes[0]->getLength();

    mouse.onMotion(700, 300);
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_UP, 700, 300);
    EXPECT_EQ(ropeList.ropes.size(), 1u);
    EXPECT_EQ(ropeList.ropes[0]->getLength(), committed);
}

TEST_F(MouseRopeTest, PressOnTheGameOverScreenStartsNothing) {
    gameState = GameOver;
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 512, 384);
    EXPECT_EQ(gameState, GameOver);
    EXPECT_FALSE(isDrawing);
    EXPECT_EQ(currentRope, nullptr);
}

TEST_F(MouseRopeTest, WheelNotchesAndSideButtonsNeitherStartNorEndARope) {
    gameState = Playing;
    for (int button = 3; button <= 8; ++button) {
        mouse.onButton(button, GLUT_DOWN, 512, 384);
        EXPECT_FALSE(isDrawing) << "button " << button;
        mouse.onButton(button, GLUT_UP, 512, 384);
    }
    EXPECT_EQ(currentRope, nullptr);

    // Notches of the wheel in the middle of a left drag: the rope goes on to the left release.
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 512, 384);
    mouse.onMotion(563, 384); // about 5 units to the right
    for (int button = 3; button <= 8; ++button) {
        mouse.onButton(button, GLUT_DOWN, 563, 384);
        mouse.onButton(button, GLUT_UP, 563, 384);
        EXPECT_TRUE(isDrawing) << "button " << button;
    }
    EXPECT_TRUE(ropeList.ropes.empty());
    mouse.onMotion(614, 384);
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_UP, 614, 384);
    EXPECT_FALSE(isDrawing);
    ASSERT_EQ(ropeList.ropes.size(), 1u);
    EXPECT_NEAR(ropeList.ropes[0]->getLength(), 102 * 37.5 / 384, 0.001); // 102 pixels
}

} // namespace
