#include "history/Standing.h"

Standing standingAfter(int32_t score, bool earlierKnown, bool hadEarlier, int32_t earlierBest) {
    Standing standing;
    standing.known = earlierKnown;
    standing.hadEarlier = earlierKnown && hadEarlier;
    standing.newBest = earlierKnown && score > 0 && (!hadEarlier || score > earlierBest);
    standing.best = hadEarlier ? earlierBest : score;
    return standing;
}

bool showsEarlierBest(const Standing& standing) {
    return standing.known && !standing.newBest && standing.hadEarlier;
}
