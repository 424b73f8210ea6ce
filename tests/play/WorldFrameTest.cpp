#include "play/BallField.h"
#include "play/GameState.h"
#include "play/PlayWorld.h"
#include "play/Rope.h"
#include "play/WorldReset.h"
#include "support/AllocationCounter.h"
#include "support/RandomRope.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using WorldFrameTest = PlayWorldTest;

// A rope of `count` segments of 4 units, wandering from anywhere in the field, placed by
// the game's own generator.
void addRandomRope(World& world, int count, float thickness) {
    const RandomRange gameRandom = [&world](float lo, float hi) {
        return static_cast<float>(world.random.between(lo, hi));
    };
    world.ropeList.add(wanderingRope(gameRandom, count, 4, thickness));
}

// Over many random frames with ropes about, a ball's speed changes only by float rounding,
// and after the field's update every ball lies inside the walls.
TEST_F(WorldFrameTest, SpeedIsKeptAndBallsStayInsideTheWalls) {
    resetPlayWorld(world, 2024);
    // Enemies only: they are never removed, so each keeps its identity for the whole run.
    for (int i = 0; i < 12; ++i) {
        std::unique_ptr<Ball> enemy = spawnBall(world.random);
        enemy->setKind(Enemy);
        world.ballField.add(std::move(enemy));
    }
    std::vector<std::pair<const Ball*, float>> startSpeeds;
    int bounces = 0;
    for (int frame = 0; frame < 6000; ++frame) {
        if (frame % 40 == 0) {
            addRandomRope(world, 1 + world.random.below(12), 1.5f);
        }
        world.gameState = Playing; // contact with the player does not stop the world here
        const size_t soundsBefore = playedSounds().size();
        const float dt = static_cast<float>(world.random.upTo(0.12f));
        stepWorld(world, dt);
        for (size_t i = soundsBefore; i < playedSounds().size(); ++i) {
            bounces += playedSounds()[i] == Bounce1 || playedSounds()[i] == Bounce2;
        }

        for (const auto& ball : world.ballField.balls) {
            const double r = ball->getRadius();
            ASSERT_GE(ball->getX() - r, -50) << "frame " << frame;
            ASSERT_LE(ball->getX() + r, 50) << "frame " << frame;
            ASSERT_GE(ball->getY() - r, 7.5) << "frame " << frame;
            ASSERT_LE(ball->getY() + r, 75) << "frame " << frame;

            const double fromVelocity = std::hypot(ball->getVx(), ball->getVy());
            ASSERT_NEAR(ball->getSpeed(), fromVelocity, fromVelocity * 1e-6);
            auto known = std::find_if(startSpeeds.begin(), startSpeeds.end(),
                                      [&](const auto& e) { return e.first == ball.get(); });
            if (known == startSpeeds.end()) {
                startSpeeds.emplace_back(ball.get(), ball->getSpeed());
            } else {
                ASSERT_NEAR(ball->getSpeed(), known->second, known->second * 2e-5)
                    << "frame " << frame;
            }
        }
    }
    EXPECT_GT(bounces, 500) << "the ropes should have been hit often";
}

TEST_F(WorldFrameTest, FrameWithoutNewOrRemovedThingsAllocatesNothing) {
    for (int i = 0; i < 10; ++i) {
        std::unique_ptr<Ball> enemy = spawnBall(world.random);
        enemy->setKind(Enemy);
        world.ballField.add(std::move(enemy));
    }
    for (int i = 0; i < 8; ++i) {
        addRandomRope(world, 10, 100); // thick enough not to vanish
    }
    world.ballField.bonusTimer = 1000;
    // The effects reach no listener here: a listener that logs them would allocate.
    world.effects = nullptr;
    const size_t ballsBefore = world.ballField.balls.size();
    startCountingAllocations();
    for (int frame = 0; frame < 200; ++frame) {
        stepWorld(world, 0.016f);
    }
    const AllocationCount allocations = stopCountingAllocations();
    ASSERT_EQ(world.ballField.balls.size(), ballsBefore);
    ASSERT_EQ(world.ropeList.ropes.size(), 8u);
    EXPECT_EQ(allocations.news, 0u);
}

} // namespace
