/*
 * Checks a single ball without a field around it: its starting values, its movement, the blinking
 * that announces its end, and how spawnBall turns random numbers into a position and a velocity.
 * The update tests call Ball::update directly with steps large enough to follow by hand. The spawn
 * test replays the draws from the same seed and works out the expected ball independently.
 */
#include "play/Ball.h"
#include "play/MathUtil.h"
#include "play/PlayWorld.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using BallTest = PlayWorldTest;

TEST_F(BallTest, FreshBallIsAtRestAtTheOrigin) {
    const Ball ball;
    EXPECT_EQ(ball.getX(), 0);
    EXPECT_EQ(ball.getY(), 0);
    EXPECT_EQ(ball.getVx(), 0);
    EXPECT_EQ(ball.getVy(), 0);
    EXPECT_EQ(ball.getRadius(), 2);
    // A lifetime of -1 stands for a ball that never expires.
    EXPECT_EQ(ball.getLifetime(), -1);
    EXPECT_FLOAT_EQ(ball.blinkTimer, 0.1f);
    EXPECT_EQ(ball.alpha, 1);
}

// The speed follows the velocity after each setter: components 3 and 4 give 5, changing a sign
// leaves it at 5, and dropping vx to 0 leaves 4.
TEST_F(BallTest, VelocitySettersKeepTheSpeed) {
    Ball ball;
    ball.setVy(4);
    ball.setVx(3);
    EXPECT_FLOAT_EQ(ball.getSpeed(), 5);
    ball.setVy(-4);
    EXPECT_FLOAT_EQ(ball.getSpeed(), 5);
    ball.setVx(0);
    EXPECT_FLOAT_EQ(ball.getSpeed(), 4);
}

TEST_F(BallTest, UpdateOnlyMovesABallThatNeverExpires) {
    Ball ball = makeBall(1, 1, 2, -4);
    ball.update(0.5f);
    EXPECT_FLOAT_EQ(ball.getX(), 2);
    EXPECT_FLOAT_EQ(ball.getY(), -1);
    EXPECT_EQ(ball.getVx(), 2);
    EXPECT_EQ(ball.getVy(), -4);
    EXPECT_EQ(ball.getLifetime(), -1);
    EXPECT_FLOAT_EQ(ball.blinkTimer, 0.1f);
    EXPECT_EQ(ball.alpha, 1);
}

TEST_F(BallTest, BlinkStartsBelowFiveSecondsAndHoldsEachAlphaOneFrameLonger) {
    struct Step {
        float lifetime, blinkTimer, alpha;
    };
    // Each row is the state after one update of 0.5, starting from a lifetime of 6. The lifetime
    // is lowered before it is compared with 5, so the timer first runs in the third row, where 0.1
    // - 0.5 gives -0.4. With frames of 0.016 the timer would reach -0.012 on the seventh, and the
    // eighth would toggle.
    const Step steps[] = {
        {5.5f, 0.1f, 1},  // not yet in the last 5 seconds
        {5.0f, 0.1f, 1},  // exactly 5 is not below 5
        {4.5f, -0.4f, 1}, // the timer runs down
        {4.0f, 0.1f, 0},  // at or below 0 it reloads and toggles, without subtracting dt
        {3.5f, -0.4f, 0}, {3.0f, 0.1f, 1},
    };
    Ball ball = makeBall(0, 0, 0, 0);
    ball.setLifetime(6);
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i + 1);
        ball.update(0.5f);
        EXPECT_FLOAT_EQ(ball.getLifetime(), steps[i].lifetime);
        EXPECT_FLOAT_EQ(ball.blinkTimer, steps[i].blinkTimer);
        EXPECT_EQ(ball.alpha, steps[i].alpha);
    }
}

TEST_F(BallTest, TimerOfExactlyZeroToggles) {
    Ball ball;
    // Any lifetime that is above 0 and below 5 after the step will do, since the blink timer is
    // not looked at otherwise.
    ball.setLifetime(3);
    ball.blinkTimer = 0;
    ball.update(0.25f);
    EXPECT_FLOAT_EQ(ball.blinkTimer, 0.1f);
    EXPECT_EQ(ball.alpha, 0);
}

TEST_F(BallTest, ExpiredBallStillMovesButNoLongerCountsOrBlinks) {
    for (const float lifetime : {0.0f, -0.3f}) {
        SCOPED_TRACE(lifetime);
        Ball ball = makeBall(10, 20, 4, 2);
        ball.setLifetime(lifetime);
        // A timer already below 0 would reload and turn alpha to 1 at once if blinking still ran,
        // so unchanged values prove that it does not.
        ball.blinkTimer = -0.2f;
        ball.alpha = 0;
        ball.update(0.5f);
        EXPECT_FLOAT_EQ(ball.getX(), 12);
        EXPECT_FLOAT_EQ(ball.getY(), 21);
        EXPECT_EQ(ball.getLifetime(), lifetime);
        EXPECT_FLOAT_EQ(ball.blinkTimer, -0.2f);
        EXPECT_EQ(ball.alpha, 0);
    }
}

// spawnBall's three random numbers, replayed from the same seed: corner, heading in degrees, speed.
struct SpawnPicks {
    int corner;
    float degrees;
    float speed;
};

// The draws are separate statements because their order matters: it must match spawnBall's, or
// each value would come from the wrong random number.
SpawnPicks replaySpawnPicks(unsigned seed) {
    Random random(seed);
    SpawnPicks d;
    d.corner = random.below(4);
    d.degrees = static_cast<float>(random.upTo(360));
    d.speed = static_cast<float>(random.between(20, 35));
    return d;
}

TEST_F(BallTest, SpawnPlacesTheBallAtThePickedCornerWithThePickedHeadingAndSpeed) {
    struct Corner {
        float x, y;
    };
    // The corners lie halfway between the stage's centre and its edges. The first two picks are on
    // the left and the last two on the right, with the lower one first in each pair.
    const Corner corners[] = {{-25, 18.75f}, {-25, 56.25f}, {25, 18.75f}, {25, 56.25f}};
    bool seen[4] = {false, false, false, false};
    // Seeds are tried until each corner has come up, and just the first seed for a corner is
    // checked. The loop after this one fails if 199 seeds missed a corner.
    for (unsigned seed = 1; seed < 200; ++seed) {
        const SpawnPicks picks = replaySpawnPicks(seed);
        if (seen[picks.corner]) {
            continue;
        }
        seen[picks.corner] = true;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", corner " << picks.corner);

        Random random(seed);
        const std::unique_ptr<Ball> ball = spawnBall(random);
        EXPECT_EQ(ball->getX(), corners[picks.corner].x);
        EXPECT_EQ(ball->getY(), corners[picks.corner].y);
        EXPECT_EQ(ball->getLifetime(), -1);
        EXPECT_EQ(ball->getRadius(), 2);
        EXPECT_NEAR(ball->getSpeed(), picks.speed, picks.speed * 1e-6);
        // Heading 0 points to +x and positive headings turn towards +y.
        const double heading = picks.degrees * 3.14159265358979 / 180;
        EXPECT_NEAR(ball->getVx(), std::cos(heading) * picks.speed, 1e-4);
        EXPECT_NEAR(ball->getVy(), std::sin(heading) * picks.speed, 1e-4);
    }
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_TRUE(seen[corner]) << "no seed drew corner " << corner;
    }
}

TEST_F(BallTest, SpawnedSpeedsLieFromTwentyToJustBelowThirtyFive) {
    for (int i = 0; i < 2000; ++i) {
        const std::unique_ptr<Ball> ball = spawnBall(world.random);
        const double fromVelocity = std::hypot(ball->getVx(), ball->getVy());
        // The speed is worked out in floats, so a pick of 20 may come back slightly lower; the
        // bound allows down to 19.99998.
        ASSERT_GE(ball->getSpeed(), 20 * (1 - 1e-6));
        ASSERT_LT(ball->getSpeed(), 35);
        ASSERT_NEAR(ball->getSpeed(), fromVelocity, fromVelocity * 1e-6);
    }
}

} // namespace
