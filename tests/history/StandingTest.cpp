// How a finished game stands against the games kept before it.
#include "history/Standing.h"

#include <gtest/gtest.h>

namespace {

// A new best takes a strictly higher score: 400 after 400 is not one, and a first game counts with
// 200 points but not with 0.
TEST(Standing, ANewBestScoresAndBeatsEveryEarlierGame) {
    struct Case {
        const char* what;
        int32_t score;
        // With known false, even 400 over 200 is no new best. hadEarlier tells an earlier best of
        // 0 from no games at all: a score of 0 shows the line after the former only.
        bool known, hadEarlier;
        int32_t earlierBest;
        bool newBest;
        bool showsBest; // a "Best:" line, with `best`
        int32_t best;
    } cases[] = {
        {"the first game ever, with points", 200, true, false, 0, true, false, 0},
        {"the first game ever, without points", 0, true, false, 0, false, false, 0},
        {"beats the earlier best", 400, true, true, 200, true, false, 0},
        {"equals it", 400, true, true, 400, false, true, 400},
        {"below it", 200, true, true, 1400, false, true, 1400},
        {"no points after earlier games of none", 0, true, true, 0, false, true, 0},
        {"the table could not be read", 400, false, false, 0, false, false, 0},
        {"the table could not be read, though it had games", 400, false, true, 200, false, false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Standing s = standingAfter(c.score, {c.known, c.hadEarlier, c.earlierBest});
        EXPECT_EQ(s.known, c.known);
        EXPECT_EQ(s.newBest, c.newBest);
        EXPECT_EQ(showsEarlierBest(s), c.showsBest);
        // Rows that show no line hold 0 here as filler, even where 400 beats 200, so best is
        // compared only when shown.
        if (c.showsBest) {
            EXPECT_EQ(s.best, c.best);
        }
    }
}

} // namespace
