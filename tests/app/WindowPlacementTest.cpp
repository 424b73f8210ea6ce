/*
 * Checks placeWindow against a table of work areas, from roomy screens to small ones. Each row
 * gives the exact rectangle expected, and the loop also tests rules that hold whatever the row, so
 * a mistyped row fails too.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementTest, AtOneHundredWhereThereIsRoomElseCentredElseScaledDown) {
    struct Case {
        const char* name;
        PixelRect workArea;
        PixelRect window; // its frame's top-left corner and its size
    };
    // The full window with its frame takes 1032 x 812, as the exact-fit row shows. On the 1366 x
    // 768 laptop the frame's 44 rows leave 724, cut to 723 so that 964 x 723 is exactly 4:3, and x
    // is (1366 - 964 - 8) / 2 = 197.
    const Case cases[] = {
        {"a 1280 x 1024 screen", {0, 0, 1280, 1024}, {100, 100, 1024, 768}},
        {"1920 x 1080 with a top panel", {0, 27, 1920, 1053}, {100, 100, 1024, 768}},
        {"a panel at the left wider than 100", {120, 0, 1800, 1000}, {504, 94, 1024, 768}},
        {"just room at (100, 100)", {0, 0, 1132, 912}, {100, 100, 1024, 768}},
        {"no room at (100, 100), room centred", {0, 0, 1100, 900}, {34, 44, 1024, 768}},
        {"exactly the window and its frame", {0, 0, 1032, 812}, {0, 0, 1024, 768}},
        {"a 1366 x 768 laptop", {0, 0, 1366, 768}, {197, 0, 964, 723}},
        {"1366 x 768 with a bottom panel", {0, 0, 1366, 740}, {215, 0, 928, 696}},
        {"a 800 x 600 screen", {0, 0, 800, 600}, {26, 0, 740, 555}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect got = placeWindow(c.workArea);
        EXPECT_EQ(got.x, c.window.x);
        EXPECT_EQ(got.y, c.window.y);
        EXPECT_EQ(got.width, c.window.width);
        EXPECT_EQ(got.height, c.window.height);
        // The 4:3 shape, and the window with its frame inside the work area.
        EXPECT_EQ(got.width * 3, got.height * 4);
        EXPECT_GE(got.x, c.workArea.x);
        EXPECT_GE(got.y, c.workArea.y);
        EXPECT_LE(got.x + got.width + 2 * frameAround, c.workArea.x + c.workArea.width);
        EXPECT_LE(got.y + got.height + frameAbove + frameAround, c.workArea.y + c.workArea.height);
    }
}

} // namespace
