#pragma once
#include "replay/Recording.h"

#include <cstdint>
#include <optional>

// How a scripted game's frame steps come.
enum class StepPattern {
    Jittered, // 1 to 120 ms at random, with frames in the same millisecond and stalls of 120
    Steady60, // 16 or 17 ms, as at sixty frames a second
};

// Plays a whole game the way the game runs one, with no window: the world as start-up leaves it
// seeded with `seed`, the press that starts play, then frames with a scripted hand at the mouse
// between them. The hand defends its ball for `defendSeconds` and then rests, so an enemy ends
// the game. Returns what the recorder kept, or nothing when no enemy ended the game in twenty
// minutes of play.
std::optional<Recording> playScriptedGame(uint32_t seed, unsigned handSeed, double defendSeconds,
                                          StepPattern steps = StepPattern::Jittered);

// The longest of `hands` games at sixty frames a second with the hand defending throughout.
// Enemies come with the ink, so even a careful hand's game rarely lasts past a minute and a
// half; of a hundred hands the longest plays about 100 s.
Recording longestScriptedGame(unsigned hands);

// The game's live world as start-up leaves it, on the instructions screen: the generator seeded
// with `seed` and the balls placed.
void worldAtInstructions(uint32_t seed);

// The seconds of play a recording holds.
double playingSeconds(const Recording& game);
