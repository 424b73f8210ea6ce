#pragma once
#include <cstdint>

// The play world as a whole (play/WorldState.h). Everything here runs without OpenGL, so a
// recorded game can be re-run with no window, many games in one process.

// Puts the world back as the process starts it: a fresh World. The random generator is left as
// it is.
void resetWorld();

// The world as a game begins play: resetWorld, the generator seeded with `seed`, the balls
// placed as start-up places them, and the play screen.
void startWorld(uint32_t seed);

// One play frame's step of dt seconds: the balls first, then the ropes.
void stepWorld(float dt);
