/*
 * Checks the meter that turns drawn rope length into enemies owed. The first test feeds it lengths
 * through add and follows what is owed and what is left; the second asks pendingInk what the bar
 * would show for a rope still being drawn. Both rest on the same wrap at 150.
 */
#include "play/InkMeter.h"
#include "play/PlayWorld.h"

#include <gtest/gtest.h>

namespace {

using InkMeterTest = PlayWorldTest;

TEST_F(InkMeterTest, InkCarriesOverAndEachFullHundredAndFiftyOwesAnEnemy) {
    struct Case {
        const char* name;
        std::vector<float> lengths;
        std::vector<int> owed;
        float inkLeft;
    };
    // Four ropes of 40 make 160, so the fourth owes one enemy and leaves 10; 310 holds two full
    // bars and leaves 10.
    const Case cases[] = {
        {"four ropes of 40", {40, 40, 40, 40}, {0, 0, 0, 1}, 10},
        {"exactly 150", {150}, {1}, 0},
        {"310 at once", {310}, {2}, 10},
        {"149 then 1", {149, 1}, {0, 1}, 0},
        {"nothing", {0}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InkMeter meter;
        std::vector<int> owed;
        for (const float length : c.lengths) {
            owed.push_back(meter.add(length));
            EXPECT_GE(meter.ink, 0);
            EXPECT_LT(meter.ink, 150);
        }
        EXPECT_EQ(owed, c.owed);
        EXPECT_FLOAT_EQ(meter.ink, c.inkLeft);
    }
}

// What the bar shows with a rope in progress, without a window: the sum wrapped below 150.
TEST_F(InkMeterTest, PendingInkWrapsBelowAHundredAndFiftyAndLeavesTheInk) {
    struct Case {
        const char* name;
        float ink;
        float pending;
        float shown;
    };
    // 10 + 310 is 320, which takes two subtractions of 150 to reach 20.
    const Case cases[] = {
        {"adds to the committed", 30, 25, 55},
        {"wraps once", 120, 40, 10},
        {"exactly one bar is an empty bar", 100, 50, 0},
        {"wraps more than once", 10, 310, 20},
        {"no rope yet", 75, 0, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InkMeter meter;
        meter.ink = c.ink;
        EXPECT_FLOAT_EQ(meter.pendingInk(c.pending), c.shown);
        EXPECT_EQ(meter.ink, c.ink);
    }
}

} // namespace
