#pragma once
#include "play/Ball.h"
#include "play/Effects.h"
#include "play/WorldState.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Starts `world` as play begins (startWorld: a fresh World seeded with `seed`, the player's
// ball in place, Playing) with no enemies and no bonus due, and its effects going to a fresh
// sound log.
void resetPlayWorld(World& world, unsigned seed = 1);

// Every effect asked for since the last reset, in order.
const std::vector<SoundId>& playedSounds();
// For each of those effects, how many balls the field held when it was asked for.
const std::vector<size_t>& ballsAtEachSound();

// A ball of the given kind at (x, y) with velocity (vx, vy), appended to the world's ball field.
Ball* addBall(World& world, BallKind kind, float x, float y, float vx, float vy,
              float lifetime = -1);

// A stand-alone ball, as the rope code sees it.
Ball makeBall(float x, float y, float vx, float vy, float radius = 2);

// Each case plays a world of its own.
class PlayWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { resetPlayWorld(world); }
    World world;
};
