#pragma once
#include <cstdint>

struct World;

// The play world as a whole (play/WorldState.h). Everything here runs without OpenGL, so a
// recorded game can be re-run with no window, many games in one process.

// Puts the world back as a fresh World has it, its generator and listener included.
void resetWorld(World& world);

// The world as a game begins play: a fresh world that keeps its listener, its generator seeded
// with `seed`, the balls placed and the play screen.
void startWorld(World& world, uint32_t seed);

// One play frame's step of dt seconds: the balls first, then the ropes. An enemy reaching the
// player's ball ends the game (GameOver).
void stepWorld(World& world, float dt);
