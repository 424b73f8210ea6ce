#pragma once
#include "play/Ball.h"
#include "play/WorldState.h"

#include <cstdint>
#include <vector>

// A play field built for measuring: a fresh world in play (startWorld) with enemies and bonuses
// scattered over the field, clear of the player's ball, and committed ropes laid as the
// rope drag makes them.
struct SceneSize {
    int enemies = 50;
    int bonuses = 3;
    int segments = 280;       // in all, in ropes of up to segmentsPerRope
    int segmentsPerRope = 14; // 14 points 2.86 apart: a rope of 40, the longest laid
    float ropeThickness = 0;  // 0: ropes of every age, from fresh (1.5) to nearly gone
};

// Builds the scene. The same size and seed give the same scene. Called by a benchmark before
// its timed loop.
void buildPlayScene(World& world, const SceneSize& size, uint32_t seed = 7);

// The whole world at one moment, field by field as the world lists its fields
// (play/WorldFields.h): every number and flag, and the length of every list. Restoring it puts
// the world back to that moment, so every measured frame does the same work and the scene
// neither runs down nor ends the game.
struct SceneSnapshot {
    std::vector<unsigned char> values;
    std::vector<size_t> shape;
};

SceneSnapshot takeSnapshot(const World& world);
// Writes the snapshot back into the same balls and ropes, allocating nothing. Returns false if
// a ball or rope has come or gone since the snapshot (the world is then left part restored).
bool restoreSnapshot(World& world, const SceneSnapshot& snapshot);
