/*
 * Steps a world with hand-placed balls and checks what a frame does to the field: bounces,
 * contacts with the player, and bonuses that appear, expire or are collected. A test places balls
 * with addBall, calls stepWorld with a chosen time step, then reads the balls, points, game state
 * and sounds. Coordinates are worked out from the player's ball at (0, 41.25) with radius 3 and
 * the other balls' radius of 2. Where chance is involved, a second generator with the same seed
 * draws the expected values, so the order of the draws is checked too.
 */
#include "play/BallField.h"
#include "play/GameState.h"
#include "play/MathUtil.h"
#include "play/PlayWorld.h"
#include "play/Rope.h"

#include "play/WorldReset.h"
#include "play/WorldState.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using BallFieldTest = PlayWorldTest;

// The bounce negates the component whatever its sign, so a ball that sits on the wall and already
// moves away is sent back towards it. Forcing the sign to point inwards instead would fail the
// second case.
TEST_F(BallFieldTest, WallsPlaceTheBallTouchingAndNegateTheComponent) {
    struct Case {
        const char* name;
        float x, y, vx, vy, dt;
        float wantX, wantY, wantVx, wantVy;
    };
    // The limits are the stage's edges moved in by the radius of 2: -50 gives -48, 75 gives 73,
    // and the floor line at 7.5 gives 9.5. In the crossing case the ball goes from -47 by -20 *
    // 0.1 to -49, and is then put back at -48.
    const Case cases[] = {
        {"left edge exactly on the wall", -48, 30, -10, 3, 0, -48, 30, 10, 3},
        {"left, already moving away, is turned back", -48, 30, 10, 3, 0, -48, 30, -10, 3},
        {"left, crossed during the step", -47, 30, -20, 0, 0.1f, -48, 30, 20, 0},
        {"just inside the left wall", -47.99f, 30, -10, 0, 0, -47.99f, 30, -10, 0},
        {"right edge exactly on the wall", 48, 30, 10, -3, 0, 48, 30, -10, -3},
        {"floor line touched", -30, 9.5f, 1, -5, 0, -30, 9.5f, 1, 5},
        {"below the floor line", -30, 8, 1, -5, 0, -30, 9.5f, 1, 5},
        {"top touched", -30, 73, 0, 5, 0, -30, 73, 0, -5},
        {"above the top", -30, 74.5f, 0, 5, 0, -30, 73, 0, -5},
        {"corner: left and top", -49, 74, -3, 4, 0, -48, 73, 3, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayWorld(world);
        Ball* ball = addBall(world, Enemy, c.x, c.y, c.vx, c.vy);
        // Taken before the step, since a bounce may turn the velocity but must leave its size
        // alone.
        const float speed = ball->getSpeed();
        stepWorld(world, c.dt);
        EXPECT_FLOAT_EQ(ball->getX(), c.wantX);
        EXPECT_FLOAT_EQ(ball->getY(), c.wantY);
        EXPECT_FLOAT_EQ(ball->getVx(), c.wantVx);
        EXPECT_FLOAT_EQ(ball->getVy(), c.wantVy);
        EXPECT_FLOAT_EQ(ball->getSpeed(), speed);
        EXPECT_EQ(world.gameState, Playing);
    }
}

TEST_F(BallFieldTest, ContactWithThePlayerCountsUpToFiveInclusive) {
    struct Case {
        const char* name;
        BallKind kind;
        float x, y;
        bool touches;
    };
    // Contact means a distance of at most 2 + 3 = 5 between centres. The diagonal enemy is 3
    // across and 4 up from the player, which is 5 exactly, and 46.26 is 5.01 above 41.25.
    const Case cases[] = {
        {"enemy at exactly 5", Enemy, 0, 46.25f, true},
        {"enemy at 5 on a diagonal", Enemy, 3, 45.25f, true},
        {"enemy at 5.01", Enemy, 0, 46.26f, false},
        {"bonus at exactly 5", Bonus, -4, 38.25f, true},
        {"bonus at 5.01", Bonus, 0, 36.24f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayWorld(world);
        // A bonus gets 10 seconds so that it cannot expire here, while -1 marks an enemy as a ball
        // that never does. With no velocity and a step of 0, the distance tested is exactly the
        // one in the table.
        addBall(world, c.kind, c.x, c.y, 0, 0, c.kind == Bonus ? 10.0f : -1.0f);
        stepWorld(world, 0);

        std::vector<SoundId> wantSounds;
        if (c.touches) {
            wantSounds.push_back(c.kind == Enemy ? Crash1 : Bonus1);
        }
        EXPECT_EQ(playedSounds(), wantSounds);
        EXPECT_EQ(world.gameState, c.touches && c.kind == Enemy ? GameOver : Playing);
        EXPECT_EQ(world.points, c.touches && c.kind == Bonus ? 200 : 0);
        // A collected bonus leaves the list, but an enemy that ends the game stays in it.
        EXPECT_EQ(world.ballField.balls.size(), c.touches && c.kind == Bonus ? 0u : 1u);
    }
}

TEST_F(BallFieldTest, ListOrderDecidesWhenEnemyAndBonusTouchInTheSameFrame) {
    struct Case {
        const char* name;
        bool bonusFirst;
        int32_t points;
        std::vector<SoundId> sounds;
        size_t ballsLeft;
    };
    // Both balls are 4 from the player, well within the contact distance of 5, so only their place
    // in the list separates the cases. The walk stops at the crash, which is why a bonus behind
    // the enemy is neither collected nor removed.
    const Case cases[] = {
        {"bonus first: collected, then the crash", true, 200, {Bonus1, Crash1}, 1},
        {"enemy first: the crash, the bonus stays", false, 0, {Crash1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayWorld(world);
        if (c.bonusFirst) {
            addBall(world, Bonus, -4, 41.25f, 0, 0, 10);
        }
        addBall(world, Enemy, 4, 41.25f, 0, 0);
        if (!c.bonusFirst) {
            addBall(world, Bonus, -4, 41.25f, 0, 0, 10);
        }
        stepWorld(world, 0.01f);
        EXPECT_EQ(world.gameState, GameOver);
        EXPECT_EQ(world.points, c.points);
        EXPECT_EQ(playedSounds(), c.sounds);
        EXPECT_EQ(world.ballField.balls.size(), c.ballsLeft);
    }
}

TEST_F(BallFieldTest, RemovalInTheMiddleOfTheWalkSkipsNoBall) {
    // The list owns the balls, and addBall's pointers are only borrowed. They can be compared and
    // read after the step because these two enemies are not removed by it.
    Ball* a = addBall(world, Enemy, -30, 20, 10, 0);
    addBall(world, Bonus, -30, 30, 10, 0, 0.05f); // expires in this update
    Ball* c = addBall(world, Enemy, -30, 60, 10, 0);
    stepWorld(world, 0.1f);
    ASSERT_EQ(world.ballField.balls.size(), 2u);
    // If the walk moved on to the next index after erasing the bonus, the ball that slid into its
    // place would be passed over and would still be at -30.
    EXPECT_EQ(world.ballField.balls[0].get(), a);
    EXPECT_EQ(world.ballField.balls[1].get(), c);
    // Each of the two moved exactly once.
    EXPECT_FLOAT_EQ(a->getX(), -29);
    EXPECT_FLOAT_EQ(c->getX(), -29);
    EXPECT_TRUE(playedSounds().empty()); // expiry is silent
    EXPECT_EQ(world.points, 0);
}

TEST_F(BallFieldTest, GameEndingContactFreezesTheRestOfTheField) {
    world.ballField.bonusTimer = 0.5f;
    Ball* before = addBall(world, Enemy, -30, 20, 10, 0);
    // This enemy is 4.75 from the player, so it ends the game when the walk reaches it. The ball
    // before it has already moved, and those after it must not.
    addBall(world, Enemy, 0, 46, 0, 0);
    Ball* after = addBall(world, Enemy, -30, 60, 10, 0);
    Ball* lastBonus = addBall(world, Bonus, 30, 60, 10, 0, 0.01f);
    stepWorld(world, 0.1f);
    EXPECT_EQ(world.gameState, GameOver);
    EXPECT_FLOAT_EQ(before->getX(), -29);
    EXPECT_FLOAT_EQ(after->getX(), -30);
    EXPECT_FLOAT_EQ(lastBonus->getX(), 30);
    // With a step of 0.1 this bonus would have run out had the walk reached it, so the untouched
    // 0.01 shows that nothing behind the contact was updated.
    EXPECT_FLOAT_EQ(lastBonus->getLifetime(), 0.01f);
    EXPECT_EQ(world.ballField.balls.size(), 4u);
    // The timer is left alone as well; a normal frame would have brought it down to 0.4.
    EXPECT_FLOAT_EQ(world.ballField.bonusTimer, 0.5f);
    EXPECT_EQ(playedSounds(), std::vector<SoundId>{Crash1});
}

TEST_F(BallFieldTest, BonusTimerFiresOnceItHasReachedZero) {
    world.ballField.bonusTimer = 0.15f;
    stepWorld(world, 0.1f); // empty field: only the timer runs
    EXPECT_FLOAT_EQ(world.ballField.bonusTimer, 0.05f);
    stepWorld(world, 0.1f);
    // Going from 0.05 to -0.05 spawns nothing yet: the timer is looked at before it is lowered, so
    // the bonus comes one update later.
    EXPECT_NEAR(world.ballField.bonusTimer, -0.05, 1e-6);
    EXPECT_TRUE(world.ballField.balls.empty());
    EXPECT_TRUE(playedSounds().empty());

    // It fires at the end of the next update, with the random numbers in a fixed order: the ball's
    // three, then its lifetime, then the next timer.
    const unsigned seed = 77;
    Random twin(seed);
    const std::unique_ptr<Ball> expected = spawnBall(twin);
    const float lifetime = static_cast<float>(twin.between(7, 13));
    const float nextTimer = static_cast<float>(twin.between(2, 5));

    // Reseeding has to come right before the step that spawns, so that the world's first draw
    // matches the twin's first draw.
    world.random.reseed(seed);
    stepWorld(world, 0.1f);
    ASSERT_EQ(world.ballField.balls.size(), 1u);
    const Ball& bonus = *world.ballField.balls[0];
    EXPECT_EQ(bonus.getKind(), Bonus);
    EXPECT_EQ(bonus.getX(), expected->getX());
    EXPECT_EQ(bonus.getY(), expected->getY()); // spawned this frame, first moves in the next
    EXPECT_EQ(bonus.getVx(), expected->getVx());
    EXPECT_EQ(bonus.getVy(), expected->getVy());
    EXPECT_EQ(bonus.getLifetime(), lifetime);
    EXPECT_GE(lifetime, 7);
    EXPECT_LT(lifetime, 13);
    EXPECT_EQ(world.ballField.bonusTimer, nextTimer); // this frame's dt is not subtracted
    EXPECT_GE(nextTimer, 2);
    EXPECT_LT(nextTimer, 5);
    EXPECT_EQ(playedSounds(), std::vector<SoundId>{Pop1});
}

TEST_F(BallFieldTest, BonusOfSevenSecondsLeavesSilentlyWhenItsLifetimeRunsOut) {
    addBall(world, Bonus, -30, 60, 0, 0, 7);
    // Thirteen frames of 0.5 use up 6.5 of the 7 seconds. The fourteenth brings the lifetime to
    // exactly 0, as halves are exact in a float, and 0 already counts as run out.
    for (int frame = 1; frame <= 13; ++frame) {
        stepWorld(world, 0.5f);
    }
    ASSERT_EQ(world.ballField.balls.size(), 1u);
    EXPECT_FLOAT_EQ(world.ballField.balls[0]->getLifetime(), 0.5f);
    stepWorld(world, 0.5f);
    EXPECT_TRUE(world.ballField.balls.empty());
    EXPECT_TRUE(playedSounds().empty());
    EXPECT_EQ(world.points, 0);
}

TEST_F(BallFieldTest, ExpiringBonusThatTouchesThePlayerIsCollected) {
    // The ball is 4.75 from the player and its lifetime falls to -0.05 in this step. Contact
    // therefore has to be settled before expiry, or the points would be lost.
    addBall(world, Bonus, 0, 36.5f, 0, 0, 0.05f);
    stepWorld(world, 0.1f);
    EXPECT_TRUE(world.ballField.balls.empty());
    EXPECT_EQ(world.points, 200);
    EXPECT_EQ(playedSounds(), std::vector<SoundId>{Bonus1});
}

TEST_F(BallFieldTest, RopesDeflectTheBallBeforeTheWallsSeeIt) {
    std::unique_ptr<Rope> rope(new Rope());
    rope->setThickness(1.5f);
    rope->addFirstSegment(-40, 20, -20, 20);
    world.ropeList.add(std::move(rope));

    Ball* ball = addBall(world, Enemy, -30, 22.5f, 0, -10);
    stepWorld(world, 0.1f); // moves to 21.5, within 2 of the rope
    // The ball is moved from 1.5 to 2.1 above the rope, a little more than its radius, so it no
    // longer touches the rope when the step ends.
    EXPECT_NEAR(ball->getY(), 22.1, 1e-5);
    EXPECT_FLOAT_EQ(ball->getVy(), 10);
    ASSERT_EQ(playedSounds().size(), 1u);
    EXPECT_TRUE(playedSounds()[0] == Bounce1 || playedSounds()[0] == Bounce2);
}

// Each bounce off a rope sounds one of the two bounce effects, picked by the world's generator;
// over a hundred bounces both come up.
TEST_F(BallFieldTest, EveryRopeBounceSoundsOneOfBothBounceEffects) {
    std::unique_ptr<Rope> rope(new Rope());
    rope->setThickness(100); // lasts the whole test
    rope->addFirstSegment(-40, 20, -20, 20);
    world.ropeList.add(std::move(rope));
    for (int i = 0; i < 100; ++i) {
        // A new ball each time makes every round the same hit, from the same height and at the
        // same speed. The sounds are not cleared, hence the comparison with the count from before
        // the step.
        world.ballField.balls.clear();
        addBall(world, Enemy, -30, 22.5f, 0, -10);
        const size_t before = playedSounds().size();
        stepWorld(world, 0.1f);
        ASSERT_EQ(playedSounds().size(), before + 1) << "bounce " << i;
    }
    int first = 0;
    int second = 0;
    for (const SoundId id : playedSounds()) {
        first += id == Bounce1;
        second += id == Bounce2;
    }
    // A sum of 100 also shows that no other sound was played.
    EXPECT_EQ(first + second, 100);
    // A fair pick gives about 50 of each with a standard deviation of 5, so a bound of 20 leaves
    // wide room for chance and still catches a lopsided choice.
    EXPECT_GT(first, 20);
    EXPECT_GT(second, 20);
}

TEST_F(BallFieldTest, RemoveOfAStrangerChangesNothing) {
    Ball* a = addBall(world, Enemy, -30, 20, 0, 0);
    // This ball lives on the stack and was never in the list, so remove must find no match and
    // leave the ball that is there alone.
    Ball stranger;
    world.ballField.remove(&stranger);
    ASSERT_EQ(world.ballField.balls.size(), 1u);
    EXPECT_EQ(world.ballField.balls[0].get(), a);
}

// Works out from `seed` what a fresh field should hold, starts the field with `start` from the same
// seed, and checks it: the player's ball in place and still, the first bonus timer, then the two
// enemies of the next numbers.
template <typename Start> void expectFreshFieldFrom(World& world, unsigned seed, Start start) {
    // The twin has to draw in the field's own order: one number for the timer, then three for each
    // enemy. A draw added, dropped or moved in placeBalls shifts all the values after it and fails
    // the comparisons below.
    Random twin(seed);
    const float timer = static_cast<float>(twin.between(2, 5));
    const std::unique_ptr<Ball> first = spawnBall(twin);
    const std::unique_ptr<Ball> second = spawnBall(twin);

    world.random.reseed(seed);
    start();
    EXPECT_EQ(world.ballField.player.getKind(), Player);
    EXPECT_EQ(world.ballField.player.getX(), 0);
    EXPECT_EQ(world.ballField.player.getY(), 41.25f);
    EXPECT_EQ(world.ballField.player.getRadius(), 3);
    EXPECT_EQ(world.ballField.player.getVx(), 0);
    EXPECT_EQ(world.ballField.player.getVy(), 0);
    EXPECT_EQ(world.ballField.player.getSpeed(), 0);
    EXPECT_EQ(world.ballField.player.getLifetime(), -1);
    EXPECT_EQ(world.ballField.bonusTimer, timer);
    // This must be an ASSERT, as the loop below indexes two balls. It returns from this helper
    // only, not from the test that called it.
    ASSERT_EQ(world.ballField.balls.size(), 2u);
    const Ball* expected[] = {first.get(), second.get()};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(world.ballField.balls[i]->getKind(), Enemy);
        EXPECT_EQ(world.ballField.balls[i]->getLifetime(), -1);
        EXPECT_EQ(world.ballField.balls[i]->getX(), expected[i]->getX());
        EXPECT_EQ(world.ballField.balls[i]->getY(), expected[i]->getY());
        EXPECT_EQ(world.ballField.balls[i]->getVx(), expected[i]->getVx());
        EXPECT_EQ(world.ballField.balls[i]->getVy(), expected[i]->getVy());
    }
}

// Placing the balls starts the field afresh however it was left: the balls before it are gone,
// and the player's ball is back in place and still.
TEST_F(BallFieldTest, PlaceBallsStartsAFreshField) {
    // The leftovers differ from a fresh field in ways the helper checks: three balls would make
    // the list five long if they were kept, and the player's position, velocity and lifetime are
    // all off their starting values.
    addBall(world, Bonus, 10, 20, 3, 4, 5);
    addBall(world, Enemy, -10, 20, 3, 4);
    addBall(world, Enemy, -20, 30, 3, 4);
    world.ballField.player.setX(12);
    world.ballField.player.setVy(7);
    world.ballField.player.setLifetime(3);

    expectFreshFieldFrom(world, 77, [this] { world.ballField.placeBalls(world.random); });
}

} // namespace
