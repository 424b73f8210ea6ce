#include "play/FrameClock.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameClockTest, StepIsTheElapsedTimeCappedAtAFrameLimit) {
    struct Case {
        const char* name;
        uint32_t lastMs, nowMs;
        double dt;
        bool capped;
    };
    const Case cases[] = {
        {"ordinary frame", 1000, 1016, 0.016, false},
        {"same millisecond", 5000, 5000, 0.0, false},
        {"exactly the cap", 0, 120, 0.12, false},
        {"just over the cap", 0, 121, 0.12, true},
        {"a stall of seconds", 100, 7100, 0.12, true},
        {"clock wraps around", 0xFFFFFFF6u, 6, 0.016, false},
        {"clock wraps with a long step", 0xFFFFFF00u, 0x100, 0.12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameStep step = frameStepBetween(c.lastMs, c.nowMs);
        EXPECT_DOUBLE_EQ(step.dt, c.dt);
        EXPECT_EQ(step.capped, c.capped);
    }
}

} // namespace
