// Mouse input as the rules take it (play/Input.h): the one way in that the game's mouse, a
// replay and the scripted player all use.
#include "play/Input.h"

#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrag.h"
#include "play/World.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"

#include <gtest/gtest.h>

namespace {

void move(World& world, int x, int y) {
    applyInput(world, InputKind::Motion, 0, x, y);
}
void press(World& world, int button, int x, int y) {
    applyInput(world, InputKind::Press, button, x, y);
}
void release(World& world, int button, int x, int y) {
    applyInput(world, InputKind::Release, button, x, y);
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
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move(world, c.px, c.py);
        EXPECT_NEAR(world.pointer.worldX, c.x, 1e-4);
        EXPECT_NEAR(world.pointer.worldY, c.y, 0.05);
    }
    move(world, 256, 192);
    EXPECT_FLOAT_EQ(world.pointer.worldX, -25);
    EXPECT_FLOAT_EQ(world.pointer.worldY, 56.25f);
    // A button event leaves the pointer where it last moved.
    press(world, leftButton, 900, 700);
    EXPECT_FLOAT_EQ(world.pointer.worldX, -25);
}

// The pointer's point gives back the very pixel it was moved to, for every pixel of the stage, so
// a recording can start from the world's pointer; a pixel off the stage gives the one it was held
// to, and a point off the stage the nearest pixel on it.
TEST(Input, ThePointersPointGivesBackItsPixel) {
    World world;
    int wrong = 0;
    for (int y = 0; y <= stageHeight; ++y) {
        for (int x = 0; x <= stageWidth; ++x) {
            move(world, x, y);
            const StagePixel back = worldToStage({world.pointer.worldX, world.pointer.worldY});
            if (back.x != x || back.y != y) {
                ADD_FAILURE_AT(__FILE__, __LINE__) << "(" << x << ", " << y << ") comes back as ("
                                                   << back.x << ", " << back.y << ")";
                if (++wrong == 10) {
                    return;
                }
            }
        }
    }
    struct Case {
        const char* name;
        int px, py;
        StagePixel held;
    };
    const Case offStage[] = {
        {"left of and below the stage", -40, 2000, {0, stageHeight}},
        {"right of and above the stage", 5000, -20, {stageWidth, 0}},
    };
    for (const Case& c : offStage) {
        SCOPED_TRACE(c.name);
        move(world, c.px, c.py);
        const StagePixel back = worldToStage({world.pointer.worldX, world.pointer.worldY});
        EXPECT_EQ(back.x, c.held.x);
        EXPECT_EQ(back.y, c.held.y);
    }
    const StagePixel nearest = worldToStage({-80, 90});
    EXPECT_EQ(nearest.x, 0);
    EXPECT_EQ(nearest.y, 0);
    // Between pixels, the nearest: 0.07 units right of the centre is 0.72 of a pixel, 0.05 units
    // down 0.51 of one.
    const StagePixel between = worldToStage({0.07f, 37.45f});
    EXPECT_EQ(between.x, 513);
    EXPECT_EQ(between.y, 385);
    const StagePixel justPast = worldToStage({0.03f, 37.48f});
    EXPECT_EQ(justPast.x, 512);
    EXPECT_EQ(justPast.y, 384);
}

// Presses move the screens on one at a time, and say when play starts; releases never do.
TEST(Input, PressesMoveThroughTheScreensOneAtATime) {
    World world;
    EXPECT_EQ(applyInput(world, InputKind::Press, rightButton, 10, 10), InputOutcome::Nothing);
    EXPECT_EQ(world.gameState, Instructions);
    EXPECT_EQ(applyInput(world, InputKind::Release, rightButton, 10, 10), InputOutcome::Nothing);
    EXPECT_EQ(world.gameState, Instructions);
    EXPECT_EQ(applyInput(world, InputKind::Press, middleButton, 10, 10), InputOutcome::PlayStarted);
    EXPECT_EQ(world.gameState, Playing);
    world.gameState = GameOver;
    for (int button : {leftButton, middleButton, rightButton}) {
        EXPECT_EQ(applyInput(world, InputKind::Press, button, 10, 10), InputOutcome::Nothing);
        applyInput(world, InputKind::Release, button, 10, 10);
        EXPECT_EQ(world.gameState, GameOver);
    }
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.ballField.placeBalls(world.random);
        move(world, 512, 384);
    }
    World world;
};

TEST_F(InputTest, PressesBeforePlayStartNoRope) {
    press(world, leftButton, 512, 384);
    release(world, leftButton, 512, 384);
    EXPECT_EQ(world.gameState, Instructions);
    move(world, 600, 300);
    press(world, leftButton, 600, 300);
    move(world, 700, 200);
    release(world, leftButton, 700, 200);
    EXPECT_EQ(world.gameState, Playing);
    EXPECT_FALSE(world.isDrawing);
    EXPECT_EQ(world.currentRope, nullptr);
    EXPECT_TRUE(world.ropeList.ropes.empty());
}

TEST_F(InputTest, LeftDragDrawsARopeFromTheLastPointerPosition) {
    world.gameState = Playing;
    move(world, 512, 384); // world (0, 37.5)
    // The press's own position is not used: the rope drag gets the last moved-to point.
    press(world, leftButton, 900, 100);
    ASSERT_TRUE(world.isDrawing);
    EXPECT_EQ(world.rubberLine.getX1(), 0);
    EXPECT_EQ(world.rubberLine.getY1(), 37.5f);

    move(world, 614, 384); // about 10 units to the right
    ASSERT_NE(world.currentRope, nullptr);
    EXPECT_EQ(world.currentRope->segmentCount(), 1);
    EXPECT_EQ(world.rubberLine.getX1(), world.pointer.worldX);

    move(world, 614, 333);
    release(world, leftButton, 614, 333);
    EXPECT_FALSE(world.isDrawing);
    ASSERT_EQ(world.ropeList.ropes.size(), 1u);
    EXPECT_EQ(world.ropeList.ropes[0]->segmentCount(), 3); // two points and the release's
    EXPECT_FLOAT_EQ(world.inkMeter.ink, world.ropeList.ropes[0]->getLength());
}

TEST_F(InputTest, OtherButtonsStartNoRopeButTheirReleaseEndsOne) {
    world.gameState = Playing;
    for (const int button : {rightButton, middleButton}) {
        press(world, button, 512, 384);
        EXPECT_FALSE(world.isDrawing) << button;
        release(world, button, 512, 384);
    }
    EXPECT_EQ(world.currentRope, nullptr);

    // A right click while the left button is held ends the rope at the right's release.
    press(world, leftButton, 512, 384);
    move(world, 614, 384);
    press(world, rightButton, 614, 384);
    EXPECT_TRUE(world.isDrawing);
    release(world, rightButton, 614, 384);
    EXPECT_FALSE(world.isDrawing);
    ASSERT_EQ(world.ropeList.ropes.size(), 1u);
    const float committed = world.ropeList.ropes[0]->getLength();

    move(world, 700, 300);
    release(world, leftButton, 700, 300);
    EXPECT_EQ(world.ropeList.ropes.size(), 1u);
    EXPECT_EQ(world.ropeList.ropes[0]->getLength(), committed);
}

TEST_F(InputTest, PressOnTheGameOverScreenStartsNothing) {
    world.gameState = GameOver;
    press(world, leftButton, 512, 384);
    EXPECT_EQ(world.gameState, GameOver);
    EXPECT_FALSE(world.isDrawing);
    EXPECT_EQ(world.currentRope, nullptr);
}

} // namespace
