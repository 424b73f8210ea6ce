#include "play/InkMeter.h"
#include "play/PlayWorld.h"

#include <GL/gl.h>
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

// The meter's layers for a bar value v, in world units, each over the one before.
std::vector<Layer> meterLayers(float v) {
    std::vector<Layer> layers = {
        box(-47.25, 0.95, 1.25, 6.45, black),
        box(-47, 1.2, 1, 6.2, white),
        box(-46.5, 1.7, 0.5, 5.7, black),
    };
    if (v > 0) {
        layers.push_back(box(-46.5, 1.7, -46.5 + 47.0 * v / 150, 5.7, red));
    }
    return layers;
}

TEST_F(InkMeterTest, BarLayersAndRedFillLandWhereTheyShould) {
    struct Case {
        const char* name;
        float ink;
        float pending; // < 0: plain draw
        float shown;   // the value the bar stands for
    };
    const Case cases[] = {
        {"empty: no red", 0, -1, 0},
        {"half way reaches the middle of the well", 75, -1, 75},
        {"nearly full stays short of the right edge", 149.9f, -1, 149.9f},
        {"pending ink wraps below 150", 120, 40, 10},
        {"pending ink adds to the committed", 30, 25, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFlatDrawing(0, 0, 1);
        InkMeter meter;
        meter.ink = c.ink;
        GLfloat before[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        if (c.pending < 0) {
            meter.draw();
        } else {
            meter.drawPending(c.pending);
        }
        EXPECT_EQ(meter.ink, c.ink);
        EXPECT_GT(expectLayers(meterLayers(c.shown), blue, -49, 0, 3, 8), 5000);

        // Leaves the colour red and the matrix as it found it.
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1);
        EXPECT_EQ(colour[1], 0);
        EXPECT_EQ(colour[2], 0);
        GLfloat after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(after[i], before[i]);
        }
    }
}

} // namespace
