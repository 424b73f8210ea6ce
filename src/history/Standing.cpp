#include "history/Standing.h"

Standing standingAfter(int32_t score, const EarlierGames& earlier) {
    Standing standing;
    standing.known = earlier.known;
    standing.hadEarlier = earlier.known && earlier.hadAny;
    standing.newBest = earlier.known && score > 0 && (!earlier.hadAny || score > earlier.best);
    standing.best = earlier.hadAny ? earlier.best : score;
    return standing;
}

bool showsEarlierBest(const Standing& standing) {
    return standing.known && !standing.newBest && standing.hadEarlier;
}
