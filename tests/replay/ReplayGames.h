#pragma once
#include "replay/Recording.h"

#include <cstdint>

// Plays a whole game the way the game runs one, with no window: the world as start-up leaves it
// seeded with `seed`, the press that starts play, then frames of jittered steps (0 to 120 ms)
// with a scripted hand at the mouse. The hand defends its ball for `defendSeconds` and then
// rests, so an enemy ends the game. Returns what the recorder kept; the game has ended when
// the recorder has finished.
Recording playScriptedGame(uint32_t seed, unsigned handSeed, double defendSeconds);

// The world as start-up leaves it, on the instructions screen: the generator seeded with
// `seed` and the balls placed.
void worldAtInstructions(uint32_t seed);
