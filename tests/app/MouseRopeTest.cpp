// The game's mouse handler before the rules: only the game's three buttons reach them.
#include "app/LiveWorld.h"
#include "app/Mouse.h"
#include "play/BallField.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrag.h"
#include "play/WorldReset.h"
#include "support/GlWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

class MouseRopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureGlWindow(); // the press that starts play clears the window
        resetWorld(liveWorld());
        liveWorld().ballField.placeBalls(liveWorld().random);
        Mouse::instance()->onPassiveMotion(512, 384);
    }
    Mouse& mouse = *Mouse::instance();
};

TEST_F(MouseRopeTest, WheelNotchesAndSideButtonsNeitherStartNorEndARope) {
    liveWorld().gameState = Playing;
    for (int button = 3; button <= 8; ++button) {
        mouse.onButton(button, GLUT_DOWN, 512, 384);
        EXPECT_FALSE(liveWorld().isDrawing) << "button " << button;
        mouse.onButton(button, GLUT_UP, 512, 384);
    }
    EXPECT_EQ(liveWorld().currentRope, nullptr);

    // Notches of the wheel in the middle of a left drag: the rope goes on to the left release.
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 512, 384);
    mouse.onMotion(563, 384); // about 5 units to the right
    for (int button = 3; button <= 8; ++button) {
        mouse.onButton(button, GLUT_DOWN, 563, 384);
        mouse.onButton(button, GLUT_UP, 563, 384);
        EXPECT_TRUE(liveWorld().isDrawing) << "button " << button;
    }
    EXPECT_TRUE(liveWorld().ropeList.ropes.empty());
    mouse.onMotion(614, 384);
    mouse.onButton(GLUT_LEFT_BUTTON, GLUT_UP, 614, 384);
    EXPECT_FALSE(liveWorld().isDrawing);
    ASSERT_EQ(liveWorld().ropeList.ropes.size(), 1u);
    EXPECT_NEAR(liveWorld().ropeList.ropes[0]->getLength(), 102 * 37.5 / 384, 0.001); // 102 pixels
}

} // namespace
