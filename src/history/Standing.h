#pragma once
#include <cstdint>

// What the history knew of the games kept before one, read in the transaction that keeps it.
struct EarlierGames {
    bool known = false;  // the earlier games could be read (even when keeping failed)
    bool hadAny = false; // some earlier game has a score we keep
    int32_t best = 0;    // the best of them, when hadAny
};

// How a finished game stands against the games kept before it: the line the game-over screen
// adds under the final score.
struct Standing {
    bool known = false;      // the earlier games could be read; nothing is shown otherwise
    bool hadEarlier = false; // some earlier game was kept
    bool newBest = false;    // this game scored and beat every earlier one
    int32_t best = 0;        // the best earlier score, shown when this game did not beat it
};

// The standing of a game that ended with `points`: a new best when it scored above 0 and above
// every earlier score (the first game with points is one). Otherwise "Best:" the earlier best, or
// no line at all for a first game without points, which beat nothing. Unknown when the earlier
// games could not be read.
Standing standingAfter(int32_t points, const EarlierGames& earlier);

// Whether the game-over screen shows a "Best: <best>" line for this standing.
bool showsEarlierBest(const Standing& standing);
