#include "app/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(FramePacerTest, TheScreensRateOrSixtyWhereNoneIsKnown) {
    struct Case {
        double reported;
        double used;
    };
    const Case cases[] = {{60.0, 60.0},   {59.94, 59.94}, {144.0, 144.0}, {75.0, 75.0},
                          {0.0, 60.0},    {-1.0, 60.0},   {19.0, 60.0},   {20.0, 20.0},
                          {500.0, 500.0}, {1e9, 60.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        EXPECT_DOUBLE_EQ(usableRefreshHz(c.reported), c.used);
        EXPECT_DOUBLE_EQ(FramePacer(c.reported).periodMs(), 1000.0 / c.used);
    }
}

// A loop run on a simulated clock: each frame takes `drawMs` to draw, and the timer that starts
// the next one fires `lateMs[i % n]` after the wait the pacer asked for, as on a busy machine.
std::vector<double> frameStarts(double hz, double drawMs, const std::vector<double>& lateMs,
                                double seconds) {
    FramePacer pacer(hz);
    std::vector<double> starts;
    double now = 0;
    for (size_t i = 0; now < seconds * 1000.0; ++i) {
        starts.push_back(now);
        const double drawn = now + drawMs;
        now = drawn + pacer.frameDrawn(now, drawn) + lateMs[i % lateMs.size()];
    }
    return starts;
}

TEST(FramePacerTest, NoMoreThanOneFramePerRefreshAndNoBurstAfterLateFrames) {
    struct Case {
        const char* name;
        double hz;
        double drawMs;
        std::vector<double> lateMs;
        size_t fewestFrames; // in 10 s: the pace is kept where the machine allows it
    };
    const Case cases[] = {
        {"quick frames, a punctual timer", 60, 1, {0}, 595},
        {"quick frames at 144 Hz", 144, 0.5, {0}, 1435},
        {"frames of 10 ms at 60 Hz", 60, 10, {0}, 595},
        {"a timer a millisecond or two late", 60, 2, {0, 1, 2, 1}, 590},
        {"now and then a frame 40 ms late", 60, 3, {0, 0, 0, 0, 40}, 300},
        {"frames slower than the screen", 60, 25, {0}, 350},
        {"a stall of half a second now and then", 75, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double period = 1000.0 / c.hz;
        const std::vector<double> starts = frameStarts(c.hz, c.drawMs, c.lateMs, 10);
        // Over the whole run, and over every second of it, no more frames than refreshes.
        EXPECT_LE(starts.size(), static_cast<size_t>(10 * c.hz) + 1);
        EXPECT_GE(starts.size(), c.fewestFrames);
        for (size_t i = 0, j = 0; i < starts.size(); ++i) {
            while (starts[j] < starts[i] - 1000.0) {
                ++j;
            }
            EXPECT_LE(i - j, static_cast<size_t>(c.hz) + 1) << "in the second to " << starts[i];
        }
        // A frame that came a period or more late is followed a whole period later: the
        // frames it missed are not made up.
        for (size_t i = 1; i + 1 < starts.size(); ++i) {
            if (starts[i] - starts[i - 1] >= 2 * period) {
                EXPECT_GE(starts[i + 1] - starts[i], period - 1e-9)
                    << "after the frame at " << starts[i];
            }
        }
    }
}

TEST(FramePacerTest, ARestStartsANewSchedule) {
    FramePacer pacer(50); // 20 ms
    EXPECT_EQ(pacer.frameDrawn(0, 1), 19u);
    EXPECT_EQ(pacer.frameDrawn(20, 20.5), 20u); // due at 40: 19.5 ms on, in whole milliseconds
    EXPECT_EQ(pacer.frameDrawn(41, 45), 15u);   // started late, the schedule holds: due at 60
    EXPECT_EQ(pacer.frameDrawn(60, 90), 0u);    // drawn past the next one's time: at once
    pacer.rest();
    EXPECT_EQ(pacer.frameDrawn(300, 302), 18u); // a new schedule from the frame after the rest
    EXPECT_EQ(pacer.frameDrawn(400, 401), 19u); // far behind: from its start, no catching up
}

TEST(FramePacerTest, OnlyPlayAndAChangedScreenNeedAnotherFrame) {
    struct Case {
        GameState drawn;
        GameState now;
        bool moves;
    };
    const Case cases[] = {
        {TitleScreen, TitleScreen, false}, {Instructions, Instructions, false},
        {GameOver, GameOver, false},       {Playing, Playing, true},
        {Playing, GameOver, true},         {TitleScreen, Instructions, true},
        {Instructions, Playing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawn << " -> " << c.now);
        EXPECT_EQ(screenMoves(c.drawn, c.now), c.moves);
    }
}

} // namespace
