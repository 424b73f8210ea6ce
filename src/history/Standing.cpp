/*
 * Weighs a finished game's points against the earlier best, and from that standing alone decides
 * whether the earlier best is shown.
 */
#include "history/Standing.h"

Standing standingAfter(int32_t points, const EarlierGames& earlier) {
    Standing standing;
    standing.known = earlier.known;
    standing.hadEarlier = earlier.known && earlier.hadAny;
    // A tie is no new best: 50 points against an earlier best of 50 leaves this false.
    standing.newBest = earlier.known && points > 0 && (!earlier.hadAny || points > earlier.best);
    standing.best = earlier.hadAny ? earlier.best : points;
    return standing;
}

bool showsEarlierBest(const Standing& standing) {
    return standing.known && !standing.newBest && standing.hadEarlier;
}
