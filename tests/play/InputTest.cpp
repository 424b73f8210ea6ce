// Mouse input as the rules take it (play/Input.h): the one way in that the game's mouse, a
// replay and the scripted player all use.
#include "play/Input.h"

#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrawing.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"

#include <gtest/gtest.h>

namespace {

void move(int x, int y) {
    applyInput(InputKind::Motion, 0, x, y);
}
void press(int button, int x, int y) {
    applyInput(InputKind::Press, button, x, y);
}
void release(int button, int x, int y) {
    applyInput(InputKind::Release, button, x, y);
}

TEST(Input, MapsStagePixelsToWorldPointsClampedToTheStage) {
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
        {"left of and above the stage", -300, -20, -50, 75},
        {"right of and below the stage", 5000, 900, 50, 0},
        {"row 691 is just above the bottom strip", 512, 691, 0, 7.51953f},
    };
    resetWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move(c.px, c.py);
        EXPECT_NEAR(world.pointer.worldX, c.x, 1e-4);
        EXPECT_NEAR(world.pointer.worldY, c.y, 0.05);
    }
    move(256, 192);
    EXPECT_FLOAT_EQ(world.pointer.worldX, -25);
    EXPECT_FLOAT_EQ(world.pointer.worldY, 56.25f);
    // A button event leaves the pointer where it last moved.
    press(leftButton, 900, 700);
    EXPECT_FLOAT_EQ(world.pointer.worldX, -25);
}

// Presses move the screens on one at a time, and say when play starts; releases never do.
TEST(Input, PressesMoveThroughTheScreensOneAtATime) {
    resetWorld();
    EXPECT_EQ(applyInput(InputKind::Press, rightButton, 10, 10), InputOutcome::Nothing);
    EXPECT_EQ(gameState, Instructions);
    EXPECT_EQ(applyInput(InputKind::Release, rightButton, 10, 10), InputOutcome::Nothing);
    EXPECT_EQ(gameState, Instructions);
    EXPECT_EQ(applyInput(InputKind::Press, middleButton, 10, 10), InputOutcome::PlayStarted);
    EXPECT_EQ(gameState, Playing);
    gameState = GameOver;
    for (int button : {leftButton, middleButton, rightButton}) {
        EXPECT_EQ(applyInput(InputKind::Press, button, 10, 10), InputOutcome::Nothing);
        applyInput(InputKind::Release, button, 10, 10);
        EXPECT_EQ(gameState, GameOver);
    }
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWorld();
        ballField.placeBalls();
        move(512, 384);
    }
};

TEST_F(InputTest, PressesBeforePlayStartNoRope) {
    press(leftButton, 512, 384);
    release(leftButton, 512, 384);
    EXPECT_EQ(gameState, Instructions);
    move(600, 300);
    press(leftButton, 600, 300);
    move(700, 200);
    release(leftButton, 700, 200);
    EXPECT_EQ(gameState, Playing);
    EXPECT_FALSE(isDrawing);
    EXPECT_EQ(currentRope, nullptr);
    EXPECT_TRUE(ropeList.ropes.empty());
}

TEST_F(InputTest, LeftDragDrawsARopeFromTheLastPointerPosition) {
    gameState = Playing;
    move(512, 384); // world (0, 37.5)
    // The press's own position is not used: rope drawing gets the last moved-to point.
    press(leftButton, 900, 100);
    ASSERT_TRUE(isDrawing);
    EXPECT_EQ(rubberLine.getX1(), 0);
    EXPECT_EQ(rubberLine.getY1(), 37.5f);

    move(614, 384); // about 10 units to the right
    ASSERT_NE(currentRope, nullptr);
    EXPECT_EQ(currentRope->segmentCount(), 1);
    EXPECT_EQ(rubberLine.getX1(), world.pointer.worldX);

    move(614, 333);
    release(leftButton, 614, 333);
    EXPECT_FALSE(isDrawing);
    ASSERT_EQ(ropeList.ropes.size(), 1u);
    EXPECT_EQ(ropeList.ropes[0]->segmentCount(), 3); // two points and the release's
    EXPECT_FLOAT_EQ(inkMeter.ink, ropeList.ropes[0]->getLength());
}

TEST_F(InputTest, OtherButtonsStartNoRopeButTheirReleaseEndsOne) {
    gameState = Playing;
    for (const int button : {rightButton, middleButton}) {
        press(button, 512, 384);
        EXPECT_FALSE(isDrawing) << button;
        release(button, 512, 384);
    }
    EXPECT_EQ(currentRope, nullptr);

    // A right click while the left button is held ends the rope at the right's release.
    press(leftButton, 512, 384);
    move(614, 384);
    press(rightButton, 614, 384);
    EXPECT_TRUE(isDrawing);
    release(rightButton, 614, 384);
    EXPECT_FALSE(isDrawing);
    ASSERT_EQ(ropeList.ropes.size(), 1u);
    const float committed = ropeList.ropes[0]->getLength();

    move(700, 300);
    release(leftButton, 700, 300);
    EXPECT_EQ(ropeList.ropes.size(), 1u);
    EXPECT_EQ(ropeList.ropes[0]->getLength(), committed);
}

TEST_F(InputTest, PressOnTheGameOverScreenStartsNothing) {
    gameState = GameOver;
    press(leftButton, 512, 384);
    EXPECT_EQ(gameState, GameOver);
    EXPECT_FALSE(isDrawing);
    EXPECT_EQ(currentRope, nullptr);
}

} // namespace
