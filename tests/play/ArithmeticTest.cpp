#include "play/Arithmetic.h"
#include "play/MathUtil.h"
#include "play/Trig.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

// How many representable doubles lie between a and b.
int64_t ulpsApart(double a, double b) {
    int64_t x = 0;
    int64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    x = x < 0 ? INT64_MIN - x : x;
    y = y < 0 ? INT64_MIN - y : y;
    return x > y ? x - y : y - x;
}

// Our cosine and sine stay within one unit in the last place of the C library's, over the
// headings' range and well beyond it, on both sides of zero.
TEST(Trig, CosineAndSineAreWithinOneUlpOfTheTrueValues) {
    std::mt19937_64 picks(27);
    std::uniform_real_distribution<double> angles(-40, 40);
    for (int i = 0; i < 200000; ++i) {
        const double a = angles(picks);
        ASSERT_LE(ulpsApart(cosine(a), std::cos(a)), 1) << a;
        ASSERT_LE(ulpsApart(sine(a), std::sin(a)), 1) << a;
    }
    // Every heading the balls can get: whole ten-thousandths of a turn, as picked.
    for (int k = 0; k < 10000; ++k) {
        const double heading = static_cast<float>(degToRad(static_cast<float>(k * 0.036)));
        ASSERT_LE(ulpsApart(cosine(heading), std::cos(heading)), 1) << heading;
        ASSERT_LE(ulpsApart(sine(heading), std::sin(heading)), 1) << heading;
    }
}

TEST(Trig, QuarterTurnsAndZeroComeOutExact) {
    EXPECT_EQ(cosine(0), 1.0);
    EXPECT_EQ(sine(0), 0.0);
    EXPECT_EQ(sine(M_PI / 2), 1.0);
    EXPECT_EQ(cosine(M_PI), -1.0);
    EXPECT_EQ(sine(-M_PI / 2), -1.0);
    // The camera's half height: 37.5 exactly, as the world's measures say.
    EXPECT_EQ(37.5 * tangent(degToRad(45)), 37.5);
}

// The arithmetic replays assume holds in this build: the generator's known outputs and the
// fingerprint every build of the game shares, whatever the compiler (the main, sanitizer and
// clang builds run this test).
TEST(Arithmetic, ThisBuildHasTheArithmeticReplaysAssume) {
    EXPECT_EQ(arithmeticProblem(), "");
    EXPECT_EQ(fingerprintText(arithmeticFingerprint()), fingerprintText(expectedArithmetic));
    std::srand(1);
    for (const int output : assumedOutputs) {
        EXPECT_EQ(std::rand(), output);
    }
}

} // namespace
