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

// The recording with its state checks, final state and score set to what re-running its own
// steps and events reaches, whatever the reader would say of it: a file made to a shape (a
// flood of frames or events) that is true in every hash. It ends at the frame where its world
// ends the game (with frames of 16 ms added when the world needs more).
Recording rehashed(Recording game);

// The game as costly as a file of its playing time may be: each frame of s ms as s frames of
// 1 ms, each followed by framesPerMsAtMost - 1 frames of 0 ms (its own frames of 0 ms left
// out), and before the first frame as
// many pointer movements to the pixel the pointer stands at as the reader allows
// (eventsBeyondPlay less the game's own events). Shorter steps and frames of 0 ms move the
// world otherwise, so the game may end elsewhere: it is rehashed.
Recording densest(const Recording& game);
