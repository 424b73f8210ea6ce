/*
 * Plays scripted presses, drags and releases against a world and checks the rope, rubber line, ink
 * and sounds they leave behind. Each scenario feeds its steps through run and compares the world
 * with hand-computed values. A press opens a rope, moves of at least 2 units add segments, and a
 * release, the strip at the bottom or a length of 40 commits the rope to the rope list. The
 * committed length goes into the ink meter, where every full 150 is exchanged for an enemy.
 */
#include "play/RopeDrag.h"
#include "play/BallField.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/PlayWorld.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using RopeDragTest = PlayWorldTest;

enum class Op { Press, Drag, Release };

// A release carries a position too, because endRope can add a last segment up to that point.
struct Step {
    Op op;
    float x, y;
};

// Does not reset the world, so a second call carries on the drag where the first one left it.
void run(World& world, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.op) {
        case Op::Press:
            beginRope(world, s.x, s.y);
            break;
        case Op::Drag:
            dragRope(world, s.x, s.y);
            break;
        case Op::Release:
            endRope(world, s.x, s.y);
            break;
        }
    }
}

// Presses at (x, y) and drags to the right in steps of 3 units.
std::vector<Step> stepsOfThree(float x, float y, int count) {
    std::vector<Step> steps = {{Op::Press, x, y}};
    for (int i = 1; i <= count; ++i) {
        steps.push_back({Op::Drag, x + 3.0f * i, y});
    }
    return steps;
}

// Takes a by value, so the shared openings firstSegment and secondPress stay as they are while
// scenarios add their own steps to a copy.
template <typename T> std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the rope drag leaves behind after a scenario.
struct DragState {
    bool isDrawing;
    int currentSegments; // -1: no rope in progress
    float currentLength;
    std::array<float, 4> rubber; // x1, y1, x2, y2
    // With 0 here, committedLength is not compared; the rope list must be empty and the ink 0
    // instead.
    int committedSegments;       // of the one committed rope; 0: nothing committed
    float committedLength;
    // The complete log in order, so an extra sound fails the scenario just as a lost one does.
    std::vector<SoundId> sounds;
};

// The drag goes on; the first segment (of this rope or of a stopped one) played Draw2.
DragState stillDragging(int segments, float length, std::array<float, 4> rubber) {
    return {true, segments, length, rubber, 0, 0, {Draw2}};
}

// One rope of `segments` and `length` went to the rope list; the rubber line is reset.
DragState committedRope(int segments, float length) {
    return {false, -1, 0, {0, 0, 0, 0}, segments, length, {Draw2}};
}

// A second press stopped the drag; the rope stays in progress, uncommitted.
DragState stoppedRope(int segments, float length, std::array<float, 4> rubber) {
    return {false, segments, length, rubber, 0, 0, {Draw2}};
}

// The drag ended with no segment: the empty rope stays, nothing is committed or played.
const DragState emptyRopeLeft = {false, 0, 0, {0, 0, 0, 0}, 0, 0, {}};

// No rope was ever started.
const DragState untouched = {false, -1, 0, {0, 0, 0, 0}, 0, 0, {}};

// The scenarios cover both sides of each limit: 1.9 and 2 units for a new point, 7.4 and 7.5 for
// the strip, 39 and 42 units for the length cap.
TEST_F(RopeDragTest, PressDragAndReleaseFollowTheRopeRules) {
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
        DragState after;
    };
    const std::vector<Step> firstSegment = {{Op::Press, 0, 30}, {Op::Drag, 3, 30}};
    // The second press is at (9, 9), yet the rubber line is expected to stay at (5, 30): that
    // press only stops the drag and its position is not used.
    const std::vector<Step> secondPress = {
        {Op::Press, 0, 30}, {Op::Drag, 5, 30}, {Op::Press, 9, 9}};
    // Distances count from the last point taken, not from the last move. In the click-like drag,
    // (1.9, 30) and (0, 31.9) are each 1.9 from the press at (0, 30), so neither becomes a point.
    // The cap is checked after a segment is added: 13 * 3 = 39 goes on, and the next step gives
    // 42, which is committed whole. A release adds its segment however short, but only when the
    // rope already has one.
    const Scenario scenarios[] = {
        {"a move of 3 makes the first segment", firstSegment, stillDragging(1, 3, {3, 30, 3, 30})},
        {"a move of 1 more only stretches the rubber line",
         firstSegment + std::vector<Step>{{Op::Drag, 4, 30}}, stillDragging(1, 3, {3, 30, 4, 30})},
        {"releasing there adds the last segment and commits",
         firstSegment + std::vector<Step>{{Op::Drag, 4, 30}, {Op::Release, 4, 30}},
         committedRope(2, 4)},
        {"releasing at the last point adds a zero-length segment",
         firstSegment + std::vector<Step>{{Op::Release, 3, 30}}, committedRope(2, 3)},
        {"a click commits nothing", {{Op::Press, 0, 30}, {Op::Release, 0, 30}}, emptyRopeLeft},
        {"a drag that never gets 2 away commits nothing",
         {{Op::Press, 0, 30},
          {Op::Drag, 1, 30},
          {Op::Drag, 1.9f, 30},
          {Op::Drag, 0, 31.9f},
          {Op::Release, 0.5f, 30.5f}},
         emptyRopeLeft},
        {"exactly 2 away is a point",
         {{Op::Press, 0, 30}, {Op::Drag, 2, 30}},
         stillDragging(1, 2, {2, 30, 2, 30})},
        {"the strip at 7.4 commits without a point",
         {{Op::Press, 0, 30}, {Op::Drag, 0, 20}, {Op::Drag, 0, 7.4f}},
         committedRope(1, 10)},
        {"7.5 is not in the strip",
         {{Op::Press, 0, 30}, {Op::Drag, 0, 7.5f}},
         stillDragging(1, 22.5f, {0, 7.5f, 0, 7.5f})},
        {"thirteen steps of 3 stay below 40", stepsOfThree(-30, 30, 13),
         stillDragging(13, 39, {9, 30, 9, 30})},
        {"the fourteenth commits at 42, unclipped", stepsOfThree(-30, 30, 14),
         committedRope(14, 42)},
        {"further moves after the cap add nothing",
         stepsOfThree(-30, 30, 14) + std::vector<Step>{{Op::Drag, 20, 40}, {Op::Release, 20, 40}},
         committedRope(14, 42)},
        {"a second press stops without a commit", secondPress, stoppedRope(1, 5, {5, 30, 5, 30})},
        {"moves and releases after it change nothing",
         secondPress + std::vector<Step>{{Op::Drag, 10, 30}, {Op::Release, 10, 30}},
         stoppedRope(1, 5, {5, 30, 5, 30})},
        {"the next press replaces the stopped rope",
         secondPress + std::vector<Step>{{Op::Press, 20, 40}},
         stillDragging(0, 0, {20, 40, 20, 40})},
        // The right button's release while the left is held commits; the left's later moves
        // and release find no rope in progress.
        {"a release with the left button still held",
         firstSegment + std::vector<Step>{{Op::Release, 5, 30},
                                          {Op::Drag, 10, 30},
                                          {Op::Drag, 15, 30},
                                          {Op::Release, 15, 30}},
         committedRope(2, 5)},
        {"moves and releases without a press do nothing",
         {{Op::Drag, 3, 30}, {Op::Drag, 9, 30}, {Op::Release, 9, 30}},
         untouched},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // The scenarios share the fixture's world, so each needs a fresh one; this also empties
        // the sound log.
        resetPlayWorld(world);
        run(world, scenario.steps);
        const DragState& s = scenario.after;
        EXPECT_EQ(world.isDrawing, s.isDrawing);
        if (s.currentSegments < 0) {
            EXPECT_EQ(world.currentRope, nullptr);
        } else if (world.currentRope == nullptr) {
            // A non-fatal failure avoids the null pointer and still lets the remaining checks and
            // scenarios run, where an ASSERT would leave the whole test.
            ADD_FAILURE() << "no rope in progress";
        } else {
            EXPECT_EQ(world.currentRope->segmentCount(), s.currentSegments);
            EXPECT_FLOAT_EQ(world.currentRope->getLength(), s.currentLength);
            EXPECT_FLOAT_EQ(world.currentRope->getThickness(), 1.5f);
        }
        EXPECT_FLOAT_EQ(world.rubberLine.getX1(), s.rubber[0]);
        EXPECT_FLOAT_EQ(world.rubberLine.getY1(), s.rubber[1]);
        EXPECT_FLOAT_EQ(world.rubberLine.getX2(), s.rubber[2]);
        EXPECT_FLOAT_EQ(world.rubberLine.getY2(), s.rubber[3]);
        if (s.committedSegments == 0) {
            EXPECT_TRUE(world.ropeList.ropes.empty());
            EXPECT_EQ(world.inkMeter.ink, 0);
        } else {
            ASSERT_EQ(world.ropeList.ropes.size(), 1u);
            EXPECT_EQ(world.ropeList.ropes[0]->segmentCount(), s.committedSegments);
            EXPECT_FLOAT_EQ(world.ropeList.ropes[0]->getLength(), s.committedLength);
            // The ink equals the rope's length because the meter starts at 0 and the longest rope
            // here, 42, is well short of 150. For the same reason no scenario may leave a ball in
            // the field.
            EXPECT_FLOAT_EQ(world.inkMeter.ink, s.committedLength);
        }
        EXPECT_EQ(playedSounds(), s.sounds);
        EXPECT_TRUE(world.ballField.balls.empty());
    }
}

// The move to (1, 30) is too short to be a point and must leave no trace. The first segment
// therefore runs from (0, 30) to (3, 34), a 3-4-5 triangle of length 5; starting from (1, 30) it
// would be about 4.47. The second segment adds 3, which makes 8.
TEST_F(RopeDragTest, FirstSegmentRunsFromThePressPoint) {
    run(world, {{Op::Press, 0, 30}, {Op::Drag, 1, 30}, {Op::Drag, 3, 34}, {Op::Drag, 6, 34}});
    ASSERT_EQ(world.currentRope->segmentCount(), 2);
    const RopeSegment& first = *world.currentRope->segments[0];
    EXPECT_EQ(first.getX1(), 0);
    EXPECT_EQ(first.getY1(), 30);
    EXPECT_EQ(first.getX2(), 3);
    EXPECT_EQ(first.getY2(), 34);
    EXPECT_FLOAT_EQ(first.getLength(), 5);
    const RopeSegment& second = *world.currentRope->segments[1];
    EXPECT_EQ(second.getX1(), 3);
    EXPECT_EQ(second.getY1(), 34);
    EXPECT_FLOAT_EQ(world.currentRope->getLength(), 8);
}

// Ink left over from earlier ropes counts: 140 + 25 = 165 gives one enemy and leaves 15. The two
// ropes of 40 have no release, since reaching exactly 40 already commits them.
TEST_F(RopeDragTest, EveryFullHundredAndFiftyOfInkSpawnsAnEnemy) {
    struct Case {
        const char* name;
        float inkBefore;
        std::vector<Step> rope;
        float ropeLength;
        int enemies;
        float inkAfter;
    };
    // 13 short steps back and forth in the top-left corner, then one long stroke across the
    // field: 39 + 118.2 units in one rope.
    std::vector<Step> longRope = {{Op::Press, -50, 75}};
    // Odd steps go to x = -47 and even ones back to -50, each 3 long. The total of 39 stays just
    // below the cap, so the rope is still open for the long stroke.
    for (int i = 1; i <= 13; ++i) {
        longRope.push_back({Op::Drag, i % 2 == 1 ? -47.0f : -50.0f, 75});
    }
    // Starts from (-47, 75), where step 13 ended, and stops at y = 7.5, just outside the strip, so
    // the point is still taken.
    longRope.push_back({Op::Drag, 50, 7.5f});
    // hypot(97, 67.5) is about 118.17, so the rope measures about 157.17. With 149 already in the
    // meter that makes 306.17: two enemies and about 6.17 left.
    const float longLength = static_cast<float>(39 + std::hypot(97.0, 67.5));
    const Case cases[] = {
        {"140 plus 25 leaves 15",
         140,
         {{Op::Press, 0, 30}, {Op::Drag, 25, 30}, {Op::Release, 25, 30}},
         25,
         1,
         15},
        {"110 plus 40 reaches exactly 150", 110, {{Op::Press, 0, 30}, {Op::Drag, 0, 70}}, 40, 1, 0},
        {"100 plus 40 owes nothing yet", 100, {{Op::Press, 0, 30}, {Op::Drag, 0, 70}}, 40, 0, 140},
        {"149 plus a long rope crosses two multiples", 149, longRope, longLength, 2,
         149 + longLength - 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayWorld(world);
        // Set after the reset, which starts a fresh world and would discard an earlier value.
        world.inkMeter.ink = c.inkBefore;
        run(world, c.rope);
        ASSERT_EQ(world.ropeList.ropes.size(), 1u);
        EXPECT_NEAR(world.ropeList.ropes[0]->getLength(), c.ropeLength, 1e-4);
        EXPECT_NEAR(world.inkMeter.ink, c.inkAfter, 1e-4);
        ASSERT_EQ(world.ballField.balls.size(), static_cast<size_t>(c.enemies));
        for (const auto& ball : world.ballField.balls) {
            EXPECT_EQ(ball->getKind(), Enemy);
            EXPECT_EQ(ball->getLifetime(), -1);
        }
        // Draw2 for the first segment, then one Pop4 per enemy, each announced before the
        // enemy joins the field.
        std::vector<SoundId> sounds = {Draw2};
        // Entry i belongs to sound i. With two enemies the counts are 0 for Draw2, 0 for the first
        // Pop4 and 1 for the second.
        std::vector<size_t> ballsAtSound = {0};
        for (int i = 0; i < c.enemies; ++i) {
            sounds.push_back(Pop4);
            ballsAtSound.push_back(static_cast<size_t>(i));
        }
        EXPECT_EQ(playedSounds(), sounds);
        EXPECT_EQ(ballsAtEachSound(), ballsAtSound);
    }
}

// The end of the game must not strand an open rope. The drag crosses the change of state and still
// ends as one rope of 10 + 10 + 5 = 25 units; its ink, 140 + 25 = 165, still brings one enemy with
// its sound.
TEST_F(RopeDragTest, RopeFinishedAfterTheGameHasEndedStillCommits) {
    world.inkMeter.ink = 140;
    run(world, {{Op::Press, 0, 30}, {Op::Drag, 10, 30}});
    world.gameState = GameOver; // an enemy reached the player while the button was held
    run(world, {{Op::Drag, 20, 30}, {Op::Release, 25, 30}});
    EXPECT_EQ(world.gameState, GameOver);
    ASSERT_EQ(world.ropeList.ropes.size(), 1u);
    EXPECT_FLOAT_EQ(world.ropeList.ropes[0]->getLength(), 25);
    EXPECT_EQ(world.ballField.balls.size(), 1u);
    EXPECT_EQ(playedSounds(), (std::vector<SoundId>{Draw2, Pop4}));
}

} // namespace
