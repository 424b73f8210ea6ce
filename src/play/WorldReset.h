#pragma once
#include <cstdint>

// The play world as a whole: the ball field, the ropes, the rope in progress, the ink meter, the
// score, the game state and the pointer's point. Everything here runs without OpenGL, so a
// recorded game can be re-run with no window, many games in one process.

// Puts the world back as the process starts it: no balls, the player's ball and the bonus timer
// unset, no ropes, no rope in progress, no ink, score 0, the title screen and the pointer at
// its first point. The random generator and the arena's bounds are left as they are.
void resetWorld();

// The world as a game begins play: resetWorld, the arena's bounds, the generator seeded with
// `seed`, the balls placed as start-up places them, and the play screen.
void startWorld(uint32_t seed);

// One play frame's step of dt seconds: the balls first, then the ropes.
void stepWorld(float dt);
