#include "play/MathUtil.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(MathUtilTest, GeometryHelpers) {
    EXPECT_DOUBLE_EQ(distanceSquared(0, 41.25, 3, 45.25), 25);
    EXPECT_NEAR(degToRad(180), M_PI, 1e-6);
    EXPECT_DOUBLE_EQ(length3(3, 4, 0), 5);
    EXPECT_DOUBLE_EQ(dot3(1, 2, 0, 3, 4, 0), 11);
}

TEST(MathUtilTest, DrawsStayInTheirRanges) {
    for (int i = 0; i < 20000; ++i) {
        const int four = randomInt(4);
        EXPECT_TRUE(four >= 0 && four <= 3);
        const int two = randomInt(2);
        EXPECT_TRUE(two == 0 || two == 1);
        const float degrees = static_cast<float>(randomFloat(360));
        EXPECT_TRUE(degrees >= 0 && degrees < 360);
        const float timer = static_cast<float>(randomRange(2, 5));
        EXPECT_TRUE(timer >= 2 && timer < 5);
        const float speed = static_cast<float>(randomRange(20, 35));
        EXPECT_TRUE(speed >= 20 && speed < 35);
    }
    // The largest draw, k = 9999, stays below the upper end.
    EXPECT_LT(9999 * static_cast<double>(0.0001f) * 360.0f, 360.0);
}

TEST(MathUtilTest, SeedsOnceOnTheFirstDrawOfAnyKind) {
    // A non-positive count seeds if it is first, and draws nothing.
    seedPending = true;
    EXPECT_EQ(randomInt(0), 0);
    EXPECT_FALSE(seedPending);
    EXPECT_EQ(randomInt(-3), 0);

    // From here on no helper reseeds: their draws continue one sequence.
    std::srand(12345);
    const int a = std::rand(), b = std::rand(), c = std::rand();
    std::srand(12345);
    EXPECT_EQ(randomInt(1 << 30), a % (1 << 30));
    EXPECT_EQ(randomInt(0), 0); // consumes nothing
    EXPECT_DOUBLE_EQ(randomFloat(360), (b % 10000) * static_cast<double>(0.0001f) * 360.0f);
    EXPECT_DOUBLE_EQ(randomRange(2, 5), (c % 10000) * static_cast<double>(0.0001f) * 3.0 + 2.0);
}

} // namespace
