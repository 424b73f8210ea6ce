#pragma once
#include "play/Ball.h"

#include <cstdint>
#include <vector>

// A play field built for measuring: enemies and bonuses scattered over the field, clear of
// the player's ball, and committed ropes laid as rope drawing makes them. Everything goes
// into the game's own globals (ballField, ropeList), replacing what they held; the player's
// ball, the ink meter, the score and the rope in progress are left as they are.
struct SceneSize {
    int enemies = 50;
    int bonuses = 3;
    int segments = 280;       // in all, in ropes of up to segmentsPerRope
    int segmentsPerRope = 14; // 14 points 2.86 apart: a rope of 40, the longest drawn
    float ropeThickness = 0;  // 0: ropes of every age, from fresh (1.5) to nearly gone
};

// Builds the scene. The same size and seed give the same scene. Called by a benchmark before
// its timed loop.
void buildPlayScene(const SceneSize& size, uint32_t seed = 7);

// Everything a play frame changes in the scene: the balls, the ropes' thickness, the bonus
// timer and the score. Restoring it puts the world back to the same moment, so every measured
// frame does the same work and the scene neither runs down nor ends the game.
struct SceneSnapshot {
    std::vector<Ball> balls;
    std::vector<float> thickness;
    float bonusTimer = 0;
    int32_t points = 0;
};

SceneSnapshot takeSnapshot();
// Writes the snapshot back into the same balls and ropes, allocating nothing, and sets the
// game to Playing. Returns false if a ball or rope has left the field since the snapshot.
bool restoreSnapshot(const SceneSnapshot& snapshot);
