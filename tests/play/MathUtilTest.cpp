/*
 * Checks four geometry helpers against hand-worked values, such as 3 * 3 + 4 * 4 = 25.
 */
#include "play/MathUtil.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(MathUtilTest, GeometryHelpers) {
    EXPECT_DOUBLE_EQ(distanceSquared(0, 41.25, 3, 45.25), 25);
    EXPECT_NEAR(degToRad(180), M_PI, 1e-6);
    EXPECT_DOUBLE_EQ(length3(3, 4, 0), 5);
    EXPECT_DOUBLE_EQ(dot3(1, 2, 0, 3, 4, 0), 11);
}

} // namespace
