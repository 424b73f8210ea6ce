#include "play/Random.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The seeds a game can have: the clock's (seconds since 1970, now and for decades to come),
// the edges of the 32-bit range, where the seed turns negative as a signed word, 0 (which the
// C library takes as 1) and a spread of others picked at random.
std::vector<uint32_t> seedsToCompare() {
    std::vector<uint32_t> seeds = {0u,          1u,          2u,          3u,          99u,
                                   12345u,      127773u,     127774u,     16807u,      2147483646u,
                                   2147483647u, 2147483648u, 2147483649u, 4294967294u, 4294967295u,
                                   1766000000u, 1800000000u, 2000000000u, 2500000000u};
    std::mt19937 spread(34);
    for (int i = 0; i < 300; ++i) {
        seeds.push_back(static_cast<uint32_t>(spread()));
    }
    return seeds;
}

// Every kept replay took its numbers from the C library's rand() after srand(seed): the world's
// own generator gives the same outputs for every seed, far past the length of any game.
TEST(Random, GivesWhatTheCLibrarysRandGivesForEverySeed) {
    for (const uint32_t seed : seedsToCompare()) {
        Random random(seed);
        std::srand(seed);
        for (int n = 0; n < 20000; ++n) {
            const int expected = std::rand();
            ASSERT_EQ(random.next(), expected) << "seed " << seed << ", output " << n + 1;
        }
        EXPECT_EQ(random.seed(), seed);
    }
}

// A fresh generator is the C library's before any srand: seed 1. Reseeding starts over.
TEST(Random, StartsAsSeedOneAndReseedsAfresh) {
    Random fresh;
    std::srand(1);
    for (int n = 0; n < 1000; ++n) {
        ASSERT_EQ(fresh.next(), std::rand());
    }
    fresh.reseed(777);
    Random again(777);
    for (int n = 0; n < 1000; ++n) {
        ASSERT_EQ(fresh.next(), again.next());
    }
    EXPECT_EQ(fresh.seed(), 777u);
}

// Each pick takes one output, as the world's rules always took one rand() each.
TEST(Random, PicksStayInTheirRangesAndTakeOneOutputEach) {
    Random random(12345);
    Random outputs(12345);
    for (int i = 0; i < 20000; ++i) {
        const int four = random.below(4);
        EXPECT_EQ(four, outputs.next() % 4);
        EXPECT_TRUE(four >= 0 && four <= 3);
        const float degrees = static_cast<float>(random.upTo(360));
        EXPECT_DOUBLE_EQ(degrees, static_cast<float>((outputs.next() % 10000) *
                                                     static_cast<double>(0.0001f) * 360.0f));
        EXPECT_TRUE(degrees >= 0 && degrees < 360);
        const double timer = random.between(2, 5);
        EXPECT_DOUBLE_EQ(timer,
                         (outputs.next() % 10000) * static_cast<double>(0.0001f) * 3.0 + 2.0);
        EXPECT_TRUE(timer >= 2 && timer < 5);
    }
    // The largest pick, k = 9999, stays below the upper end.
    EXPECT_LT(9999 * static_cast<double>(0.0001f) * 360.0f, 360.0);
}

// A count of zero or less takes nothing.
TEST(Random, BelowNothingTakesNothing) {
    Random random(5);
    Random untouched(5);
    EXPECT_EQ(random.below(0), 0);
    EXPECT_EQ(random.below(-3), 0);
    EXPECT_EQ(random.next(), untouched.next());
}

} // namespace
