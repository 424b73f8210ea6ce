#include "play/Rope.h"
#include "play/PlayWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using RopeTest = PlayWorldTest;

// A point of the field, in world units.
struct Point {
    double x, y;
};

// A rope through the given points, as the rope drag builds it.
std::unique_ptr<Rope> ropeThrough(std::initializer_list<Point> points, float thickness) {
    std::unique_ptr<Rope> rope(new Rope());
    rope->setThickness(thickness);
    const Point* p = points.begin();
    rope->addFirstSegment(static_cast<float>(p[0].x), static_cast<float>(p[0].y),
                          static_cast<float>(p[1].x), static_cast<float>(p[1].y));
    for (size_t i = 2; i < points.size(); ++i) {
        rope->addPoint(static_cast<float>(p[i].x), static_cast<float>(p[i].y));
    }
    return rope;
}

Rope* addRope(World& world, std::initializer_list<Point> points, float thickness) {
    std::unique_ptr<Rope> rope = ropeThrough(points, thickness);
    Rope* raw = rope.get();
    world.ropeList.add(std::move(rope));
    return raw;
}

TEST_F(RopeTest, LengthIsTheSumOfTheSegments) {
    Rope empty;
    empty.updateLength();
    EXPECT_EQ(empty.getLength(), 0);

    std::unique_ptr<Rope> rope = ropeThrough({{0, 0}, {3, 4}}, 1.5f);
    EXPECT_FLOAT_EQ(rope->getLength(), 5);
    rope->addPoint(3, 10);
    EXPECT_FLOAT_EQ(rope->getLength(), 11);
    rope->updateLength();
    EXPECT_FLOAT_EQ(rope->getLength(), 11);
    ASSERT_EQ(rope->segmentCount(), 2);
    // The new segment starts where the last one ended.
    const RopeSegment& second = *rope->segments[1];
    EXPECT_EQ(second.getX1(), 3);
    EXPECT_EQ(second.getY1(), 4);
    EXPECT_EQ(second.getX2(), 3);
    EXPECT_EQ(second.getY2(), 10);
    EXPECT_FLOAT_EQ(second.getDirY(), 1);
}

TEST_F(RopeTest, RopeOfOneAndAHalfLastsThirtyEightFramesOfTheLongestStep) {
    Rope* rope = addRope(world, {{0, 30}, {10, 30}}, 1.5f);
    for (int frame = 1; frame <= 37; ++frame) {
        world.ropeList.update(0.12f);
    }
    ASSERT_EQ(world.ropeList.ropes.size(), 1u);
    EXPECT_NEAR(rope->getThickness(), 0.02, 1e-5);
    world.ropeList.update(0.12f);
    EXPECT_TRUE(world.ropeList.ropes.empty());
}

TEST_F(RopeTest, UpdateRemovesEveryVanishedRopeAndThinsTheRest) {
    struct Case {
        const char* name;
        std::vector<float> before; // thickness of each rope, oldest first
        std::vector<float> after;  // what is left after one update of 0.12 s
    };
    const Case cases[] = {
        {"two vanish together", {0.04f, 0.03f, 1}, {0.96f}},
        {"the rope after a removed one is still thinned", {0.04f, 1, 0.02f, 0.5f}, {0.96f, 0.46f}},
        {"nothing vanishes", {0.5f, 1}, {0.46f, 0.96f}},
        {"the last one vanishes", {1, 0.01f}, {0.96f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayWorld(world);
        for (size_t i = 0; i < c.before.size(); ++i) {
            addRope(world, {{0, 20 + 5.0 * i}, {10, 20 + 5.0 * i}}, c.before[i]);
        }
        world.ropeList.update(0.12f);
        ASSERT_EQ(world.ropeList.ropes.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_NEAR(world.ropeList.ropes[i]->getThickness(), c.after[i], 1e-6);
        }
    }
}

TEST_F(RopeTest, RemoveTakesOnlyThatRope) {
    Rope* a = addRope(world, {{0, 20}, {10, 20}}, 1.5f);
    Rope* b = addRope(world, {{0, 30}, {10, 30}}, 1.5f);
    Rope* c = addRope(world, {{0, 40}, {10, 40}}, 1.5f);
    const std::unique_ptr<Rope> stranger = ropeThrough({{0, 50}, {10, 50}}, 1.5f);

    world.ropeList.remove(stranger.get());
    ASSERT_EQ(world.ropeList.ropes.size(), 3u);

    world.ropeList.remove(b);
    ASSERT_EQ(world.ropeList.ropes.size(), 2u);
    EXPECT_EQ(world.ropeList.ropes[0].get(), a);
    EXPECT_EQ(world.ropeList.ropes[1].get(), c);
}

TEST_F(RopeTest, BallBouncesOffTheOldestTouchingRopeAndItsEarliestTouchingSegment) {
    struct Case {
        const char* name;
        bool vertical_first; // which rope is the older one
        float wantVx, wantVy;
    };
    // The ball at (1, 1) touches both the floor-like rope along y = 0 and the wall-like rope
    // along x = 0. Off the first it would turn up; off the second it would turn right.
    const Case cases[] = {
        {"horizontal rope is older", false, -3, 4},
        {"vertical rope is older", true, 3, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayWorld(world);
        const std::initializer_list<Point> horizontal = {{-10, 0}, {10, 0}};
        const std::initializer_list<Point> vertical = {{0, -10}, {0, 10}};
        addRope(world, c.vertical_first ? vertical : horizontal, 1.5f);
        addRope(world, c.vertical_first ? horizontal : vertical, 1.5f);
        Ball ball = makeBall(1, 1, -3, -4);
        EXPECT_TRUE(world.ropeList.collide(ball, 0.01f));
        EXPECT_FLOAT_EQ(ball.getVx(), c.wantVx);
        EXPECT_FLOAT_EQ(ball.getVy(), c.wantVy);
    }

    // Within one rope: a bend around the ball, the earlier segment decides.
    resetPlayWorld(world);
    addRope(world, {{-10, 0}, {0, 0}, {0, 10}}, 1.5f);
    Ball ball = makeBall(-1, 1, 3, -4);
    EXPECT_TRUE(world.ropeList.collide(ball, 0.01f));
    EXPECT_FLOAT_EQ(ball.getVx(), 3);
    EXPECT_FLOAT_EQ(ball.getVy(), 4);

    Ball away = makeBall(-30, 60, 3, -4);
    EXPECT_FALSE(world.ropeList.collide(away, 0.01f));
}

// A rope passes over a ball that is clear of the box round its segments. Over a grid of
// centres in and around each rope's box, some exactly a radius from an end point, the rope must
// do what offering the ball to each segment in turn does: bounce it or not, and leave it in
// the same place with the same velocity.
TEST_F(RopeTest, TheBoxRoundARopeSkipsOnlyBallsThatNoSegmentWouldBounce) {
    const std::initializer_list<Point> shapes[] = {
        {{-10, 5}, {-3, 12}, {4, 6}, {12, 14}},                 // sloped, bent both ways
        {{-20, 30}, {20, 30.001}},                              // all but level
        {{7, -15}, {7, 15}, {-9, 15}},                          // upright, then level
        {{0, 0}, {10, 0}, {20, 10}, {10, 20}, {0, 10}, {5, 1}}, // winding back on itself
    };
    int bounced = 0;
    int passed = 0;
    for (const auto& shape : shapes) {
        const std::unique_ptr<Rope> rope = ropeThrough(shape, 1.5f);
        for (const float radius : {2.0f, 0.5f}) {
            for (float y = rope->bottom - 4; y <= rope->top + 4; y += 0.25f) {
                for (float x = rope->left - 4; x <= rope->right + 4; x += 0.25f) {
                    Ball viaRope = makeBall(x, y, 3, -4);
                    viaRope.setRadius(radius);
                    Ball viaSegments = viaRope;
                    const bool byRope = rope->collide(viaRope, 0.01f);
                    bool bySegments = false;
                    for (const auto& segment : rope->segments) {
                        if (segment->bounce(viaSegments, 0.01f)) {
                            bySegments = true;
                            break;
                        }
                    }
                    ASSERT_EQ(byRope, bySegments) << "ball at " << x << ", " << y;
                    ASSERT_EQ(viaRope.getX(), viaSegments.getX());
                    ASSERT_EQ(viaRope.getY(), viaSegments.getY());
                    ASSERT_EQ(viaRope.getVx(), viaSegments.getVx());
                    ASSERT_EQ(viaRope.getVy(), viaSegments.getVy());
                    (byRope ? bounced : passed) += 1;
                }
            }
        }
    }
    // The grid holds both outcomes in number.
    EXPECT_GT(bounced, 1000);
    EXPECT_GT(passed, 1000);
}

} // namespace
