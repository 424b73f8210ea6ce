#include "play/FrameClock.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameClockTest, StepIsTheElapsedTimeCappedAtAFrameLimit) {
    struct Case {
        const char* name;
        uint32_t lastMs, nowMs;
        uint32_t ms;
        bool capped;
    };
    const Case cases[] = {
        {"ordinary frame", 1000, 1016, 16, false},
        {"same millisecond", 5000, 5000, 0, false},
        {"exactly the cap", 0, 120, 120, false},
        {"just over the cap", 0, 121, 120, true},
        {"a stall of seconds", 100, 7100, 120, true},
        {"clock wraps around", 0xFFFFFFF6u, 6, 16, false},
        {"clock wraps with a long step", 0xFFFFFF00u, 0x100, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameStep step = frameStepBetween(c.lastMs, c.nowMs);
        EXPECT_EQ(step.ms, c.ms);
        EXPECT_EQ(step.capped, c.capped);
    }
}

// Every step a recording can hold becomes the seconds the world took for it before steps were
// kept in one unit: the milliseconds times 0.001, held to 0.12 s, rounded to float. So every
// kept replay re-runs on the same seconds.
TEST(FrameClockTest, StepsBecomeTheSecondsTheWorldAlwaysTook) {
    for (uint32_t ms = 0; ms <= 255; ++ms) {
        double seconds = static_cast<double>(ms) * 0.001;
        if (seconds > 0.12) {
            seconds = 0.12;
        }
        EXPECT_EQ(frameSeconds(capFrameStep(ms)), static_cast<float>(seconds)) << ms << " ms";
    }
}

} // namespace
