/*
 * Checks one rope segment against hand-computed values: its length and direction, how deep a ball
 * reaches into it, where the ball is pushed and how its velocity turns. Penetration is measured
 * from the finite segment, while pushing out works from the endless line through it. A bounce
 * joins these steps: without contact it returns false and changes nothing, otherwise it pushes the
 * ball out and turns its velocity. Balls come from makeBall and have radius 2 unless a case gives
 * another.
 */
#include "play/RopeSegment.h"
#include "play/PlayWorld.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using RopeSegmentTest = PlayWorldTest;

// Length and direction are derived from the end points, so recompute has to follow all four
// setters.
RopeSegment segment(float x1, float y1, float x2, float y2) {
    RopeSegment s;
    s.setX1(x1);
    s.setY1(y1);
    s.setX2(x2);
    s.setY2(y2);
    s.recompute();
    return s;
}

// The direction runs from the first end to the second, so swapping the ends flips its sign.
// Coinciding ends have no direction of their own and get (0, -1), which keeps the result a unit
// vector.
TEST_F(RopeSegmentTest, RecomputeGivesLengthAndUnitDirection) {
    struct Case {
        float x1, y1, x2, y2;
        float length, dirX, dirY;
    };
    const Case cases[] = {
        {0, 0, 3, 4, 5, 0.6f, 0.8f}, {1, 5, 1, 2, 3, 0, -1},
        {1, 2, 1, 5, 3, 0, 1},       {2, 2, 2, 2, 0, 0, -1}, // coinciding ends point down
        {4, 1, -2, 1, 6, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")");
        const RopeSegment s = segment(c.x1, c.y1, c.x2, c.y2);
        EXPECT_FLOAT_EQ(s.getLength(), c.length);
        EXPECT_FLOAT_EQ(s.getDirX(), c.dirX);
        EXPECT_FLOAT_EQ(s.getDirY(), c.dirY);
    }
}

TEST_F(RopeSegmentTest, PenetrationMeasuresHowFarTheCircleReaches) {
    // A point beyond the far end of the diagonal (0, 0)-(10, 10): 1.9 along the axis past the
    // end and 0.8 across it, so within reach of the line but not of the segment.
    const double axis = std::sqrt(0.5);
    // The step across the diagonal is (-axis, +axis), at right angles to the step along it. The
    // point is only 0.8 from the line, but sqrt(1.9 * 1.9 + 0.8 * 0.8), about 2.06, from the end
    // point, just over the radius of 2.
    const float pastX = static_cast<float>(10 + 1.9 * axis - 0.8 * axis);
    const float pastY = static_cast<float>(10 + 1.9 * axis + 0.8 * axis);
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        float cx, cy, r;
        // Radius minus distance to the segment, so 0 means just touching and still counts as
        // contact.
        float depth; // -1: no contact
    };
    // Past an end, the distance to that end point counts: (6, 0.5) is sqrt(1.25) from (5, 0),
    // which leaves a depth of about 0.88. When both ends lie inside the circle the first one found
    // is used, not the deeper one: the ends at distances 1 and 0.5 give 2 - 1 = 1, not 1.5.
    const Case cases[] = {
        {"horizontal, inside", -5, 0, 5, 0, 0, 1.5f, 2, 0.5f},
        {"horizontal, just touching", -5, 0, 5, 0, 0, 2, 2, 0},
        {"horizontal, out of reach", -5, 0, 5, 0, 0, 3, 2, -1},
        {"horizontal, past the end, second end point", -5, 0, 5, 0, 6, 0.5f, 2,
         static_cast<float>(2 - std::sqrt(1.25))},
        {"horizontal, beside the line past its end", -5, 0, 5, 0, 7, 1, 2, -1},
        {"early rejection", 0, 0, 1, 0, 4, 0, 2, -1},
        {"both ends inside: the first end decides", 0, 0, 0.5f, 0, 1, 0, 2, 1},
        {"vertical, inside, ends in either order", 0, 5, 0, -5, 1.25f, 0, 2, 0.75f},
        {"vertical, beyond the end", 0, -5, 0, 5, 1.5f, 6.9f, 2, -1},
        {"end-on, first end point", -5, 0, 5, 0, -6.5f, 0.2f, 2,
         static_cast<float>(2 - std::sqrt(2.29))},
        {"sloped, 1.5 from the middle", 0, 0, 10, 10, static_cast<float>(5 - 1.5 * axis),
         static_cast<float>(5 + 1.5 * axis), 2, 0.5f},
        {"sloped, 2.5 from the middle", 0, 0, 10, 10, static_cast<float>(5 - 2.5 * axis),
         static_cast<float>(5 + 2.5 * axis), 2, -1},
        {"sloped, near the line beyond the end", 0, 0, 10, 10, pastX, pastY, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RopeSegment s = segment(c.x1, c.y1, c.x2, c.y2);
        const Ball ball = makeBall(c.cx, c.cy, 0, 0, c.r);
        if (c.depth == -1) {
            // Compared exactly, because -1 is a marker and not a measured depth.
            EXPECT_EQ(s.penetration(ball), -1);
        } else {
            EXPECT_NEAR(s.penetration(ball), c.depth, 1e-5);
        }
    }
}

TEST_F(RopeSegmentTest, PushOutLeavesTheBallClearOfTheInfiniteLine) {
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        float cx, cy, vx, vy;
        float wantX, wantY;
    };
    const Case cases[] = {
        {"moving towards the line stays on its side", -5, 0, 5, 0, 0, 1.5f, 0, -10, 0, 2.1f},
        {"moving away is carried through", -5, 0, 5, 0, 0, -0.5f, 0, -10, 0, 2.1f},
        {"at rest stays on its side", -5, 0, 5, 0, 0, -1, 0, 0, 0, -2.1f},
        {"end-on moves across the line", -5, 0, 5, 0, -6.5f, 0.2f, 10, 0, -6.5f, 2.1f},
        {"vertical segment", 0, -5, 0, 5, 1.5f, 0, -10, 0, 2.1f, 0},
        {"sloped segment", 0, 0, 10, 10, 5, 4, 0, 10,
         static_cast<float>(4.5 + 2.1 * std::sqrt(0.5)),
         static_cast<float>(4.5 - 2.1 * std::sqrt(0.5))},
        {"centre on the line stays put", -5, 0, 5, 0, 1, 0, 0, -10, 1, 0},
        {"centre on a sloped line stays put", 0, 0, 10, 10, 4, 4, 3, -3, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RopeSegment s = segment(c.x1, c.y1, c.x2, c.y2);
        Ball ball = makeBall(c.cx, c.cy, c.vx, c.vy);
        s.pushOut(ball, 0.1f);
        EXPECT_NEAR(ball.getX(), c.wantX, 1e-5);
        EXPECT_NEAR(ball.getY(), c.wantY, 1e-5);
        // Pushing out changes only the position; turning the velocity is left to bounce.
        EXPECT_EQ(ball.getVx(), c.vx);
        EXPECT_EQ(ball.getVy(), c.vy);
    }
}

TEST_F(RopeSegmentTest, BounceTurnsTheVelocityByTheAxisOrTheMirrorRule) {
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        float cx, cy, vx, vy;
        float wantVx, wantVy;
    };
    const Case cases[] = {
        // Across the segment: a = 0, mirrored about the line.
        {"from above", -5, 0, 5, 0, 0, 1.5f, 0, -10, 0, 10},
        // Along the segment into its end: a = 1, the along-component reverses.
        {"end-on", -5, 0, 5, 0, -6.5f, 0.2f, 10, 0, -10, 0},
        // |0.6| * 0.6 + |0.8| * |-0.8| = 1 although the true dot product is -0.28: the axis
        // rule gives (0.936, 0.352) where the mirror rule would give (-0.936, -0.352).
        {"axis rule on absolute values", 0, 0, 3, -4, 2.3f, -1.4f, 6, 8, 9.36f, 3.52f},
        // a = 0.97 is below the threshold: mirrored.
        {"just below the threshold", -5, 0, 5, 0, 0, 1.5f, 9.7f,
         static_cast<float>(-std::sqrt(100 - 9.7 * 9.7)), 9.7f,
         static_cast<float>(std::sqrt(100 - 9.7 * 9.7))},
        // a = 0.99 is above it: the along-component reverses, the across-component stays.
        {"just above the threshold", -5, 0, 5, 0, 0, 1.5f, 9.9f,
         static_cast<float>(-std::sqrt(100 - 9.9 * 9.9)), -9.9f,
         static_cast<float>(-std::sqrt(100 - 9.9 * 9.9))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayWorld(world);
        const RopeSegment s = segment(c.x1, c.y1, c.x2, c.y2);
        Ball ball = makeBall(c.cx, c.cy, c.vx, c.vy);
        const float speedBefore = ball.getSpeed();
        EXPECT_TRUE(s.bounce(ball, 0.01f));
        EXPECT_NEAR(ball.getVx(), c.wantVx, 1e-5);
        EXPECT_NEAR(ball.getVy(), c.wantVy, 1e-5);
        // Both rules keep the speed; the tolerance is relative to it because the components are
        // rounded to float.
        EXPECT_NEAR(ball.getSpeed(), speedBefore, speedBefore * 1e-6);
    }
}

// Follows one end-on hit through the whole bounce. The ball is sqrt(1.5 * 1.5 + 0.2 * 0.2), about
// 1.513, from the end at (-5, 0), so it reaches 0.487 deep. It is lifted across the line to y =
// 2.1 and not pushed back along x, while its velocity reverses.
TEST_F(RopeSegmentTest, EndOnHitIsPushedClearAndSentBack) {
    const RopeSegment s = segment(-5, 0, 5, 0);
    Ball ball = makeBall(-6.5f, 0.2f, 10, 0);
    EXPECT_NEAR(s.penetration(ball), 0.487, 1e-3);
    EXPECT_TRUE(s.bounce(ball, 0.1f));
    EXPECT_NEAR(ball.getX(), -6.5, 1e-5);
    EXPECT_NEAR(ball.getY(), 2.1, 1e-5);
    EXPECT_FLOAT_EQ(ball.getVx(), -10);
    EXPECT_FLOAT_EQ(ball.getVy(), 0);
}

// The centre is 3 away and the radius is 2. Exact comparisons show that a miss does not even round
// the ball's values.
TEST_F(RopeSegmentTest, NoContactChangesNothing) {
    const RopeSegment s = segment(-5, 0, 5, 0);
    Ball ball = makeBall(0, 3, 0, -10);
    EXPECT_FALSE(s.bounce(ball, 0.1f));
    EXPECT_EQ(ball.getX(), 0);
    EXPECT_EQ(ball.getY(), 3);
    EXPECT_EQ(ball.getVx(), 0);
    EXPECT_EQ(ball.getVy(), -10);
}

// Whatever the ball's speed, a bounce leaves a finite velocity.
TEST_F(RopeSegmentTest, BounceNeverMakesTheVelocityNanOrInfinite) {
    const double c = std::cos(0.3926990816987241); // 22.5 degrees
    const double s = std::sin(0.3926990816987241);
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        float cx, cy, vx, vy;
    };
    // Squaring 1e-40 gives 0 in float, so a speed computed that way would divide by zero. Two
    // components of 3e38 fit in a float, but their speed of about 4.24e38 does not. That velocity
    // points at 45 degrees, and mirrored about the segment at 22.5 degrees it would lie wholly
    // along x, beyond the largest float of about 3.4e38. The centre sits 1 unit to the side of the
    // segment's middle, so contact is certain.
    const Case cases[] = {
        {"at rest", -5, 0, 5, 0, 0, 1.5f, 0, 0},
        {"at rest on the line", -5, 0, 5, 0, 0, 0, 0, 0},
        {"moving, centre on the line", -5, 0, 5, 0, 1, 0, 3, -4},
        {"tiny speed", -5, 0, 5, 0, 0, 1.5f, 1e-40f, -1e-40f},
        {"speed beyond float range", 0, 0, static_cast<float>(10 * c), static_cast<float>(10 * s),
         static_cast<float>(5 * c + s), static_cast<float>(5 * s - c), 3e38f, 3e38f},
        {"largest components", -5, 0, 5, 0, 0, 1.5f, FLT_MAX, -FLT_MAX},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const RopeSegment seg = segment(k.x1, k.y1, k.x2, k.y2);
        Ball ball = makeBall(k.cx, k.cy, k.vx, k.vy);
        EXPECT_TRUE(seg.bounce(ball, 0.01f));
        EXPECT_TRUE(std::isfinite(ball.getVx())) << ball.getVx();
        EXPECT_TRUE(std::isfinite(ball.getVy())) << ball.getVy();
        EXPECT_TRUE(std::isfinite(ball.getX()));
        EXPECT_TRUE(std::isfinite(ball.getY()));
    }
}

// Contact alone makes bounce return true, even without movement. With speed 0 there is no
// direction to turn, so the velocity must stay exactly 0 while the ball is still moved from 1.5 to
// 2.1.
TEST_F(RopeSegmentTest, BallAtRestIsPushedOutAndStaysAtRest) {
    const RopeSegment s = segment(-5, 0, 5, 0);
    Ball ball = makeBall(0, 1.5f, 0, 0);
    EXPECT_TRUE(s.bounce(ball, 0.1f));
    EXPECT_NEAR(ball.getY(), 2.1, 1e-5);
    EXPECT_EQ(ball.getVx(), 0);
    EXPECT_EQ(ball.getVy(), 0);
    EXPECT_EQ(ball.getSpeed(), 0);
}

} // namespace
