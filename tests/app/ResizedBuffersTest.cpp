#include "app/ResizedBuffers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One frame as the loop sees it: when it starts, and whether the X server gives the window the
// resized size by then.
struct Frame {
    uint32_t ms;
    bool serverHasSize;
};

// Which frames start from a cleared stage after a resize at 0 ms, as a string of 'c' (cleared)
// and '.' (drawn over the last frame), and whether a clear is still owed afterwards.
std::string clearsAfterResize(const std::vector<Frame>& frames, bool* owedAfter) {
    ResizedBuffers buffers;
    buffers.resized(0);
    std::string clears;
    for (const Frame& frame : frames) {
        clears += buffers.frameStarts(frame.serverHasSize, frame.ms) ? 'c' : '.';
    }
    *owedAfter = buffers.owed();
    return clears;
}

TEST(ResizedBuffersTest, FramesClearUntilTheBuffersSurelyHaveTheNewSize) {
    constexpr uint32_t limit = ResizedBuffers::givesUpAfterMs;
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        const char* clears;
        bool owedAfter;
    };
    const Case cases[] = {
        // The server has the size at once: that frame and the next clear, then none.
        {"size given at once", {{16, true}, {33, true}, {50, true}, {66, true}}, "cc..", false},
        // Openbox leaving fullscreen: GLUT told the size before the server gave it. Mesa takes
        // the size at the frame after the server has it, so that frame must clear too.
        {"size told early", {{16, false}, {33, true}, {50, true}, {66, true}}, "ccc.", false},
        {"given late on a busy machine",
         {{16, false}, {200, false}, {900, false}, {1200, true}, {1300, true}, {1400, true}},
         "ccccc.",
         false},
        // A still screen drawn again on the 100 ms reading: the same frames, further apart.
        {"a still screen", {{0, false}, {100, true}, {200, true}, {300, true}}, "ccc.", false},
        {"still awaited", {{16, false}, {33, false}}, "cc", true},
        // A window manager that never gives the size it told: the clears stop after the limit.
        {"never given",
         {{16, false}, {limit - 1, false}, {limit, false}, {limit + 16, false}},
         "ccc.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool owedAfter = false;
        EXPECT_EQ(clearsAfterResize(c.frames, &owedAfter), c.clears);
        EXPECT_EQ(owedAfter, c.owedAfter);
    }
}

TEST(ResizedBuffersTest, NoResizeNoClearAndAnotherResizeStartsAgain) {
    ResizedBuffers buffers;
    EXPECT_FALSE(buffers.owed());
    EXPECT_FALSE(buffers.frameStarts(true, 16));

    buffers.resized(100);
    EXPECT_TRUE(buffers.frameStarts(true, 116)); // the server has the size: one more frame
    buffers.resized(120);                        // resized again before that frame
    EXPECT_TRUE(buffers.frameStarts(false, 133));
    EXPECT_TRUE(buffers.owed());
    EXPECT_TRUE(buffers.frameStarts(true, 150));
    EXPECT_TRUE(buffers.frameStarts(true, 166));
    EXPECT_FALSE(buffers.owed());
    EXPECT_FALSE(buffers.frameStarts(true, 183));
}

} // namespace
