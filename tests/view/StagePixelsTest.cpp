/*
 * Checks the mapping from a window pixel to the stage pixel under it. Each row of one table fits
 * the stage into a window with fitStage, passes that fit and a window pixel to windowToStage, and
 * compares both coordinates. The rows cover equal size, bands at top and bottom, bands at the
 * sides, and scaling down.
 */
#include "view/Stage.h"

#include <gtest/gtest.h>

namespace {

TEST(StagePixelsTest, WindowPixelsMapThroughTheStagesScalingAndBandsClampToItsEdge) {
    struct Case {
        const char* name;
        int windowW, windowH; // the window the stage is fitted into
        int px, py;           // a window pixel
        int sx, sy;           // the stage pixel under it
    };
    // Fractions are dropped: at 1280 x 1024 the scale is 1.25 with bands of 32 rows, so y 664
    // gives (664 - 32) / 1.25 = 505.6, hence 505. Clamping stops at 1024 and 768, one past the
    // last stage pixel.
    const Case cases[] = {
        {"1024 x 768: every pixel is its own", 1024, 768, 0, 0, 0, 0},
        {"1024 x 768: centre", 1024, 768, 512, 384, 512, 384},
        {"1024 x 768: last pixel", 1024, 768, 1023, 767, 1023, 767},
        {"1024 x 768: one past the edge", 1024, 768, 1024, 768, 1024, 768},
        {"1024 x 768: outside clamps", 1024, 768, -300, 5000, 0, 768},
        {"1280 x 1024: top band clamps to row 0", 1280, 1024, 640, 10, 512, 0},
        {"1280 x 1024: stage's first row", 1280, 1024, 0, 32, 0, 0},
        {"1280 x 1024: centre", 1280, 1024, 640, 512, 512, 384},
        {"1280 x 1024: bottom band clamps to 768", 1280, 1024, 1279, 1010, 1023, 768},
        {"1280 x 1024: a drag at y 506..696 of the stage", 1280, 1024, 320, 664, 256, 505},
        {"1366 x 768: left band clamps to column 0", 1366, 768, 100, 300, 0, 300},
        {"1366 x 768: right band clamps to 1024", 1366, 768, 1300, 300, 1024, 300},
        {"1366 x 768: stage's first column", 1366, 768, 171, 0, 0, 0},
        {"960 x 720: scaled down", 960, 720, 480, 360, 512, 384},
        {"960 x 720: last pixel", 960, 720, 959, 719, 1022, 766},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StagePixel at = windowToStage(fitStage(c.windowW, c.windowH), c.px, c.py);
        EXPECT_EQ(at.x, c.sx);
        EXPECT_EQ(at.y, c.sy);
    }
}

} // namespace
